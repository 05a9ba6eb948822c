#pragma once

#include "Databasemod.h"
#include "findmodels.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class Session;

// "Find Record": lists one column of a query, selects as the user types the start of a value and
// hands back the value double-clicked, or the empty text when cancelled.
class frmfind : public QDialog {
    Q_OBJECT

public:
    // The order browser skips rows with nothing in their first column and may show two columns.
    enum class Form { Quorvex, Calvix };

    // The chosen text is written to `findResult` when the window closes.
    explicit frmfind(QString& findResult, Form form = Form::Quorvex, QWidget* parent = nullptr);

    // Set in this order before the window is shown.
    void setaddcaption(const QString& caption);
    // Runs the query at once, so a query the database refuses fails here, before any window.
    void setrecordsource(Database& db, const QString& sql);
    // In place of a query: one column of a table in the order of an index on it, read as the rows
    // come into view (lists larger than wholeUpTo) and searched through the index.
    void setindexedsource(Database& db, const QString& table, const QString& column,
                          int wholeUpTo = IndexedColumnModel::DefaultWholeUpTo);
    void setmultivalcount(bool twoColumns);
    // How a first column's stored value reads in the list (a date as the user writes dates, say);
    // the entry is handed back as shown.
    void setfirstcolumntext(std::function<QString(const QString&)> toText);

    FindEntries* model() const { return model_; }
    QListView* list() const { return list_; }
    QLineEdit* findBox() const { return find_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void useModel(FindEntries* model);
    void showCount(qsizetype count);
    void typeAhead(const QString& text);
    void choose(const QModelIndex& index);

    QString& result_;
    Form form_;
    bool twoColumns_ = false;
    std::function<QString(const QString&)> firstColumnText_;
    bool filled_ = false;
    Statement records_;
    bool haveRecords_ = false;

    QLabel* heading_ = nullptr;
    QLineEdit* find_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* click_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* cancel_ = nullptr;
    FindEntries* model_ = nullptr;
    // Set instead of records_ for a list read through an index.
    IndexedColumnModel* indexed_ = nullptr;
    int wholeUpTo_ = 0;
};

// How the main program's windows use the find list.
namespace FindForm {

// Empties the find result, shows the list modally over `parent` and returns what was chosen.
QString Show(Session& session, const QString& caption, const QString& sql,
             QWidget* parent = nullptr);
// The same over the current vendor's item descriptions, in description order.
QString ShowItemDescriptions(Session& session, QWidget* parent = nullptr);
// After the list has closed: the vendor's name in the status bar and the menus of `mask`.
void Finished(Session& session, const QString& mask);

} // namespace FindForm
