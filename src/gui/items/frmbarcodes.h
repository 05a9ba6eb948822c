#pragma once

#include "workingwindow.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QTableWidget;
struct BarcodeRule;

// "Barcode Rules": lists the vendor's rules, adds and edits them, and switches a rule off and on
// by a double click on its row.
class frmbarcodes : public WorkingWindow {
    Q_OBJECT

public:
    enum Box { Prefix, SkipFirst, SkipLast };
    enum Button { Add, Edit, Exit };

    explicit frmbarcodes(Session& session);

    QLineEdit* box(int index) const { return boxes_[index]; }
    QPushButton* button(int index) const { return buttons_[index]; }
    QTableWidget* grid() const { return grid_; }
    bool editMode() const { return editmode_; }
    int rowCounter() const { return rowcount_; }

    // The grid as the rule list numbers it: rows from 1, column 0 the row number, then prefix,
    // skip first, skip last and status.
    QString cellText(int row, int column) const;
    QColor cellColour(int row, int column) const;
    int rowCount() const;
    // The first rule row in view.
    int topRow() const;
    // What a double click on a row does.
    void rowDoubleClicked(int row);

protected:
    void enterPressed(int index) override;
    void leave() override;

private:
    void SetupGrid();
    void FillGrid();
    void WriteRow(int counter, const BarcodeRule& rule);
    void ColourRow(int row);
    void ensureRows(int rows);
    bool ValidateRule();
    // A new rule is added and written below the others; the chosen one is rewritten in its row.
    enum class SaveMode { NewRule, ChosenRule };
    void SaveRule(SaveMode mode);
    void clearBoxes();
    void onAdd();
    void onEdit();

    bool editmode_ = false;
    int editrow_ = 0;
    qint16 rowcount_ = 2;
    QString clickedPrefix_;
    int clickedRule_ = 0;
    QList<QLineEdit*> boxes_;
    QList<QPushButton*> buttons_;
    QTableWidget* grid_ = nullptr;
};

frmbarcodes* ShowBarcodeRules(Session& session);
