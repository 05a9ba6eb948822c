// The order window's screens: one constant table of what each state of the desk shows, and the
// one place that puts a state on the screen.
#include "frmorder.h"
#include "orderboxes.h"
#include "ordergrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A button of the header's column: hidden, shown but disabled, or usable.
enum class Shown { No, Disabled, Usable };

struct ScreenDef {
    OrderScreen screen;
    bool navigation; // the list's buttons, its position and "Cancel"
    bool items;      // the item boxes and their labels
    bool find;       // "Find Item", with the item boxes
    bool receiving;  // "Receive All" and the received box; the quantity is labelled "Rcv"
    Shown start;
    Shown edit;
    Shown cancel;
    bool headerOpen; // the header boxes take typing, and "Save Unknown Items" can change
    bool modes;      // the six mode buttons
    bool gridTab;    // the grid in the tab order
};

constexpr ScreenDef screenTable[] = {
    // clang-format off
    //                         nav    items  find   rcv    start           edit            cancel          header modes  grid
    {OrderScreen::Idle,        false, false, false, false, Shown::No,       Shown::No,       Shown::No,       false, true,  false},
    {OrderScreen::Browsing,    true,  false, false, false, Shown::No,       Shown::No,       Shown::No,       false, false, false},
    {OrderScreen::HeaderEntry, false, true,  true,  false, Shown::Usable,   Shown::Disabled, Shown::Disabled, true,  true,  false},
    {OrderScreen::HeaderEdit,  false, true,  true,  false, Shown::Usable,   Shown::Disabled, Shown::Usable,   true,  true,  false},
    {OrderScreen::LineEntry,   false, true,  true,  false, Shown::Disabled, Shown::Usable,   Shown::Usable,   false, true,  true},
    {OrderScreen::ShowingOrder,false, false, false, false, Shown::No,       Shown::No,       Shown::Usable,   false, true,  false},
    {OrderScreen::Receiving,   false, true,  false, true,  Shown::No,       Shown::No,       Shown::No,       false, true,  true},
    // clang-format on
};

const ScreenDef& screenDef(OrderScreen screen) {
    for (const ScreenDef& def : screenTable)
        if (def.screen == screen)
            return def;
    return screenTable[0];
}

void showButton(QPushButton* button, Shown shown) {
    button->setVisible(shown != Shown::No);
    button->setEnabled(shown == Shown::Usable);
}

// Open: editable, yellow, reached with Tab. Closed: shown only, green, reached by a click.
void openBox(QLineEdit* box, bool open, const QColor& colour) {
    box->setReadOnly(!open);
    box->setFocusPolicy(open ? Qt::StrongFocus : Qt::ClickFocus);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    box->setPalette(pal);
}

// A text from the desk; a box may show a value longer than it takes when typed (a grouped
// price, a long pack).
void showText(QLineEdit* box, const QString& text, int maxLength) {
    // What the desk shows is not typing to hand back to it.
    const QSignalBlocker quiet(box);
    if (maxLength > 0)
        box->setMaxLength(std::max<int>(maxLength, int(text.size())));
    if (box->text() != text)
        box->setText(text);
}

} // namespace

void frmorder::applyScreen() {
    const ScreenDef& def = screenDef(desk_->screen());
    for (QPushButton* b : navButtons_)
        b->setVisible(def.navigation);
    navInfo_->setVisible(def.navigation);
    cancelList_->setVisible(def.navigation);

    for (int i = 0; i < EntryFields; ++i) {
        items_[i]->setVisible(def.items);
        itemLabels_[i]->setVisible(def.items);
    }
    findItem_->setVisible(def.find);
    receiveAll_->setVisible(def.receiving);
    receivedQty_->setVisible(def.receiving);
    receivedLabel_->setVisible(def.receiving);
    itemLabels_[Qty]->setText(def.receiving ? QStringLiteral("Rcv") : QStringLiteral("Qty"));

    showButton(startOrder_, def.start);
    showButton(editOrder_, def.edit);
    showButton(cancelOrder_, def.cancel);

    for (QLineEdit* box : headers_) {
        const bool open = def.headerOpen && box->property("tag").toString() != QLatin1String("2");
        openBox(box, open, open ? optionalColour() : lockedColour());
    }
    saveUnknown_->setEnabled(def.headerOpen);
    for (QPushButton* b : modeButtons_)
        b->setEnabled(def.modes);
    grid_->setFocusPolicy(def.gridTab ? Qt::StrongFocus : Qt::ClickFocus);

    // The step of line entry: which item box takes typing, and the received box.
    const EntryStep step = desk_->step();
    for (int i = 0; i < EntryFields; ++i) {
        const bool open = OrderDesk::entryOpen(step, EntryField(i));
        openBox(items_[i], open, open ? requiredColour() : lockedColour());
    }
    findItem_->setEnabled(OrderDesk::entryUnlocked(step));
    const bool receiving = step == EntryStep::ReceiveQuantity;
    receivedQty_->setEnabled(receiving);
    setBoxColour(receivedQty_, receiving ? requiredColour() : lockedColour());
}

void frmorder::showHeader() {
    for (int i = 0; i < HeaderFields; ++i)
        showText(headers_[i], desk_->headerText(HeaderField(i)), 0);
    const QSignalBlocker quiet(saveUnknown_);
    saveUnknown_->setChecked(desk_->savesUnknownItems());
}

void frmorder::showEntry() {
    for (int i = 0; i < EntryFields; ++i)
        showText(items_[i], desk_->entryText(EntryField(i)), orderItemBoxes[i].maxLength);
    showText(receivedQty_, desk_->receivedText(), 0);
}

void frmorder::showDesk(DeskChanges changed) {
    if (changed & DeskChange::Screen)
        applyScreen();
    if (changed & DeskChange::Order)
        showHeader();
    if (changed & DeskChange::Entry)
        showEntry();
    // A long step may have said what it was doing there meanwhile.
    info_->setText(desk_->instruction());
    if (desk_->screen() == OrderScreen::Browsing && desk_->listOpen())
        shownav();
}

void frmorder::focusOn(DeskFocus focus) {
    QWidget* target = nullptr;
    switch (focus) {
    case DeskFocus::Keep:
        return;
    case DeskFocus::NewOrder:
        target = modeButtons_[NewOrder];
        break;
    case DeskFocus::ContactName:
        target = headers_[ContactName];
        break;
    case DeskFocus::Code:
        target = items_[Code];
        break;
    case DeskFocus::Descr:
        target = items_[Descr];
        break;
    case DeskFocus::Qty:
    case DeskFocus::QtySelected:
        target = items_[Qty];
        break;
    case DeskFocus::Price:
        target = items_[Price];
        break;
    case DeskFocus::Pack:
        target = items_[Pack];
        break;
    case DeskFocus::Received:
    case DeskFocus::ReceivedSelected:
        target = receivedQty_;
        break;
    case DeskFocus::ReceiveAll:
        target = receiveAll_;
        break;
    case DeskFocus::Grid:
        target = grid_;
        break;
    }
    target->setFocus();
    if (focus == DeskFocus::QtySelected)
        items_[Qty]->selectAll();
    if (focus == DeskFocus::ReceivedSelected)
        receivedQty_->selectAll();
}
