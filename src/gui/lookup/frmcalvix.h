#pragma once

#include "browse.h"
#include "reportmaking.h"

#include <QList>
#include <QWidget>
#include <memory>

class OrderDesk;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Session;

// "Calvix": pick any vendor, browse its orders one at a time with every header field and line,
// find one by number, reference or date, and print it again. It reads and never writes: the
// orders are browsed through an order desk opened for browsing only.
class frmcalvix : public QWidget {
    Q_OBJECT

public:
    explicit frmcalvix(Session& session, QWidget* parent = nullptr);
    ~frmcalvix() override;

    // Fills the vendor list. With no vendor to list the user is told and every window unloads;
    // false then, and the window is not to be shown.
    bool load();

    // The vendor browsed now; empty when none.
    const QString& vendorCode() const { return vendorCode_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a vendor entry holds besides its code (Qt::UserRole).
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int DeactivatedRole = Qt::UserRole + 2;

    // Returns the part that holds the details, inside the window's scroll area.
    QWidget* buildControls();
    QWidget* buildDetails();
    void placeColumns();

    void showDetails(bool on);
    void go();
    void selectAnother();
    void leave();

    void navigate(int button);
    void showOrder();
    void applyNavigation();
    void find(browse::FindKind kind);
    void printOrder();

    Session& session_;
    QString vendorCode_;
    std::unique_ptr<OrderDesk> desk_;
    // The order form being made in its window, until the form is shown.
    std::unique_ptr<ReportMaking> making_;
    bool left_ = false;

    QComboBox* vendors_ = nullptr;
    QList<QPushButton*> select_;
    QLabel* statLabel_ = nullptr;
    QLineEdit* status_ = nullptr;
    QList<QLineEdit*> vend_;
    QList<QLabel*> vendLabels_;
    QList<QLineEdit*> head_;
    QList<QLabel*> headLabels_;
    QList<QLabel*> lineHeadings_;
    QTableView* grid_ = nullptr;
    QWidget* gridViewport_ = nullptr;
    QList<QPushButton*> buttons_;
    QLabel* navInfo_ = nullptr;
    QLabel* info_ = nullptr;
};
