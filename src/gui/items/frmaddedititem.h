#pragma once

#include "Databasemod.h"
#include "workingwindow.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
struct Item;

// "Add / Edit an item": browses the current vendor's catalogue one item at a time, adds and
// edits items and finds one by its description.
class frmaddedititem : public WorkingWindow {
    Q_OBJECT

public:
    enum Field { Code, Descr, PackQty, DefQty, Price, PriceExp, FieldCount };
    enum Button { AddItem, Save, Cancel, First, Previous, Edit, Next, Last, Find, Exit };

    explicit frmaddedititem(Session& session);

    QLineEdit* box(int index) const { return boxes_[index]; }
    QPushButton* button(int index) const { return buttons_[index]; }
    QLabel* counter() const { return counter_; }
    bool adding() const { return adding_; }
    bool editing() const { return editing_; }

    // The button mask for a place in the catalogue: p from 1, n items.
    static QString PositionMask(int position, int count);

protected:
    void enterPressed(int index) override;
    void leave() override;

private:
    void BindFields();
    void ShowCurrent();
    void LockFields(bool lock);
    void ShowCounter();
    void BackToBrowsing();
    bool ValidateItem(Item& item);
    void setBoxText(int index, const QString& text);

    void onAddItem();
    void onSave();
    void onCancel();
    void onMove(int button);
    void onEdit();
    void onFind();

    Keyset records_;
    bool adding_ = false;
    bool editing_ = false;
    QList<QLineEdit*> boxes_;
    QList<QPushButton*> buttons_;
    QLabel* counter_ = nullptr;
};

frmaddedititem* ShowAddEditItems(Session& session);
