// Line entry of the order window: codes typed or scanned, quantities, picked lines, unknown
// items and the find list.
#include "frmfind.h"
#include "frmorder.h"
#include "miscmod.h"
#include "orderactions.h"
#include "ordergrid.h"
#include "orderitems.h"
#include "orderlines.h"
#include "orderstore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The vendor-window menus; the last two characters drive nothing.
const QString AfterFindMask = QStringLiteral("01000000000001100010");
// Largest pack quantity accepted for an unknown item: checkunknown refuses a larger value, and
// saveunknown falls back to 1 if the box no longer parses.
constexpr int MaxPack = 99999;

} // namespace

// Clears all five item boxes and restores each box's typed length limit, undoing any wider limit
// setItemText allowed for a long shown value.
void frmorder::emptyItems() {
    for (int i = 0; i < 5; ++i) {
        items_[i]->clear();
        items_[i]->setMaxLength(itemMaxLength(i));
    }
}

// Enter in an item box moves entry on: the code goes to lookup, description to price, price to
// pack, quantity to a new line, and pack to saving an unknown item; read-only boxes do nothing.
void frmorder::itemKey(int index) {
    QLineEdit* box = items_[index];
    if (box->isReadOnly())
        return;
    switch (index) {
    case Code:
        box->setText(ToUpper(box->text()));
        lookupitem();
        break;
    case Descr:
        if (!box->text().isEmpty())
            items_[Price]->setFocus();
        break;
    case Qty:
        quantityEntered();
        break;
    case Price:
        if (!box->text().isEmpty())
            items_[Pack]->setFocus();
        break;
    case Pack:
        // Only on the way through an unknown item.
        if (box->palette().color(QPalette::Base) != requiredColour() || !checkunknown())
            return;
        // Once saved, the unknown item is current_, and only the quantity box stays open, so the
        // line is then added as for a known item.
        saveunknown();
        info_->clear();
        for (int i = 0; i < 5; ++i)
            setItemBox(i, i == Qty, i == Qty ? requiredColour() : lockedColour());
        items_[Qty]->setFocus();
        break;
    default:
        break;
    }
}

// Looks up the typed code and writes back the code the lookup returned; a found item becomes
// current_ and is shown, otherwise current_ is dropped and, with saving unknowns off, entry starts
// over at an empty code box.
void frmorder::lookupitem() {
    const orderitems::ItemLookup found =
        orderitems::lookupitem(session().vendconn, rules_, items_[Code]->text());
    items_[Code]->setText(found.code);
    if (found.item) {
        current_ = found.item;
        showitem(*found.item);
        return;
    }
    current_.reset();
    if (!saveUnknown_->isChecked()) {
        emptyItems();
        items_[Code]->setFocus();
        return;
    }
    // An empty code keeps focus on the code box, an illegal one is reported and left in place, and
    // a valid unknown code opens the boxes that describe it.
    if (found.code.isEmpty()) {
        items_[Code]->setFocus();
    } else if (!IsValidCode(found.code, false)) {
        showMessage(QStringLiteral("The item code contains illegal characters"),
                    QStringLiteral("Data Error"), MsgIcon::Information);
    } else {
        askunknown();
    }
}

// When the text is longer than the box's typed limit, the limit grows to the text's length;
// emptyItems later narrows it again.
void frmorder::setItemText(int index, const QString& text) {
    // A value wider than the box takes when typed (a grouped price, a long pack) is shown whole.
    items_[index]->setMaxLength(std::max<int>(itemMaxLength(index), int(text.size())));
    items_[index]->setText(text);
}

// Locks the code and opens only the quantity, selected so that typing replaces the item's default
// quantity.
void frmorder::showitem(const Item& item) {
    const QString values[] = {item.code, item.descr, QString::number(item.defqty),
                              item.price.toString(), QString::number(item.packqty)};
    for (int i = 0; i < 5; ++i)
        setItemText(i, values[i]);
    setItemBox(Code, false, lockedColour());
    setItemBox(Qty, true, requiredColour());
    items_[Qty]->setFocus();
    items_[Qty]->selectAll();
}

// Needs a parsed quantity, a current item and an order shown; if any is missing the box keeps what
// was typed. After the line is added, entry returns to an open code box and a locked quantity.
void frmorder::quantityEntered() {
    // Whole numbers only: "2.5" or "1e3" stays in the box as any other quantity it cannot take.
    const std::optional<int> qty = orderlines::parseQuantity(items_[Qty]->text());
    if (!qty || !current_ || orderShown().isEmpty())
        return;
    addline(*qty);
    setItemBox(Code, true, requiredColour());
    setItemBox(Qty, false, lockedColour());
    items_[Code]->setFocus();
    emptyItems();
}

// editline_, set by pickLine, goes to the store with the line and is reset before the outcome is
// checked, so it covers one add only, even when the order is full.
void frmorder::addline(int qty) {
    // The item's own price: the box only pictures it, grouped as the locale writes money.
    const orderlines::LineChange change =
        orderlines::addline(session().vendconn, orderShown(), current_->code, qty, current_->price,
                            editline_, session().today());
    editline_ = false;
    if (change.kind == orderlines::LineChange::Kind::OrderFull) {
        showMessage(QStringLiteral("This order already has %1 lines, the most one order can "
                                   "hold. The item has not been added; please start a new "
                                   "order for it.")
                        .arg(orderlines::MaxLine),
                    QStringLiteral("Order Full"), MsgIcon::Exclamation);
        return;
    }
    const LineRow& line = change.line;
    // The row takes code, quantity, price and status as stored, but description and pack as the
    // boxes show them.
    showline(line.line,
             {line.code, items_[Descr]->text(), QString::number(line.qty), line.price.toString(),
              items_[Pack]->text()},
             QString(line.status));
    if (line.line >= nextline_)
        nextline_ = line.line + 1;
    setTotal(change.total);
}

void frmorder::showline(int line, const GridLine& cells, const QString& status) {
    grid_->lines()->setLine(line, cells, status);
    grid_->showLine(line);
}

// Rebuilds the grid from the store; with no order shown the grid stays empty and nextline_ is 1.
// The third argument is true while receiving or in the receive mode.
void frmorder::loadlines() {
    grid_->lines()->clear();
    nextline_ = 1;
    if (orderShown().isEmpty())
        return;
    const std::vector<LineRow> lines = orderlines::loadlines(
        session().vendconn, orderShown(), receiving_ || mode() == OrderMode::RcvOrder);
    OrderGridModel* model = grid_->lines();
    for (const LineRow& l : lines)
        model->setLine(l.line,
                       {l.code, l.descr, QString::number(l.qty), l.price.toString(),
                        QString::number(l.packqty)},
                       QString(l.status));
    if (!lines.empty()) {
        nextline_ = lines.back().line + 1;
        grid_->showLine(lines.back().line);
        // Lines are shown from the top until the ninth, even in a grid not yet at its size,
        // where showing the last line alone would scroll the first out of view.
        if (lines.back().line < 9)
            grid_->scrollToTop();
    }
}

// A double-clicked line goes to receiving when the order is part received; for a live, entered or
// printed order with find enabled, the line is loaded into the boxes so it can be changed.
void frmorder::pickLine(int line) {
    // With the item boxes hidden or closed there is nowhere for a picked line to go.
    if (items_[Code]->isHidden())
        return;
    const QChar status = getorderstatus();
    if (status == orderstatus::PartReceived) {
        actions_->pickReceivingLine(*this, line);
        return;
    }
    if (status != orderstatus::Live && status != orderstatus::Entered &&
        status != orderstatus::Printed)
        return;
    if (!findItem_->isEnabled())
        return;
    const GridLine cells = grid_->lines()->line(line);
    // An empty row picks nothing: focus goes to the code box if it is empty, otherwise to the
    // quantity.
    if (cells.code.isEmpty()) {
        (items_[Code]->text().isEmpty() ? items_[Code] : items_[Qty])->setFocus();
        return;
    }
    // lookupitem makes the stored item current_ and shows it, then the boxes are overwritten with
    // the row as the grid shows it, so the row's own quantity is the one offered for change.
    editline_ = true;
    items_[Code]->setText(cells.code);
    lookupitem();
    const QString values[] = {cells.code, cells.descr, cells.qty, cells.price, cells.pack};
    for (int i = 0; i < 5; ++i)
        setItemText(i, values[i]);
    items_[Qty]->setFocus();
    items_[Qty]->selectAll();
}

// Opens description, price and pack in the required colour and locks code and quantity; that
// colour on the pack box is what lets Enter there reach checkunknown.
void frmorder::askunknown() {
    for (int i = 0; i < 5; ++i) {
        const bool open = i == Descr || i == Price || i == Pack;
        setItemBox(i, open, open ? requiredColour() : lockedColour());
    }
    info_->setText(QStringLiteral(
        "Please enter a description, price and pack quantity for this unknown item"));
    items_[Descr]->setFocus();
}

// Checks the unknown item's boxes in order and stops at the first bad one with a message and focus
// there. An empty price becomes zero money and an empty pack becomes 1 before they are checked.
bool frmorder::checkunknown() {
    auto refuse = [this](int box, const char* text, const char* title) {
        showMessage(QString::fromLatin1(text), QString::fromLatin1(title), MsgIcon::Exclamation);
        items_[box]->setFocus();
        return false;
    };
    if (items_[Descr]->text().isEmpty())
        return refuse(Descr,
                      "You have not entered a description for this item, please enter an item "
                      "description",
                      "Invalid description");
    if (items_[Price]->text().isEmpty())
        items_[Price]->setText(Money().toString());
    const std::optional<Money> price = Money::parse(items_[Price]->text());
    if (!price || *price < Money())
        return refuse(Price,
                      "You have not entered a valid price for this item, please enter an valid "
                      "price",
                      "Invalid price");
    // The accepted price is written back rounded to cents, the form saveunknown parses again.
    setItemText(Price, price->roundedToCents().toString());
    if (items_[Pack]->text().isEmpty())
        items_[Pack]->setText(QStringLiteral("1"));
    if (!ParseCount(items_[Pack]->text(), MaxPack))
        return refuse(Pack,
                      "You have not entered a valid pack quantity for this item, please enter "
                      "an valid pack quantity",
                      "Invalid pack quantity");
    return true;
}

// Stores the unknown item from boxes that checkunknown has passed; the value_or fallbacks apply
// only if a box no longer parses.
void frmorder::saveunknown() {
    Database& db = session().vendconn;
    const QString code = items_[Code]->text();
    const Money price = Money::parse(items_[Price]->text()).value_or(Money());
    const int pack = ParseCount(items_[Pack]->text(), MaxPack).value_or(1);
    current_ = orderitems::saveunknown(db, code, items_[Descr]->text(), price, pack);
    // Entered meanwhile by another way: the line is made from the item as it stands.
    if (!current_)
        current_ = itemstore::Read(db, code);
}

// Shows the item description list; a chosen description that is found becomes current_ and is
// shown as if its code had been typed.
void frmorder::finditem() {
    const QPointer<frmorder> self(this);
    const QString descr = FindForm::ShowItemDescriptions(session(), this);
    // The program may have ended while the list was open.
    if (!self)
        return;
    // Passes the vendor-window menu mask to the find list now that it is done.
    FindForm::Finished(session(), AfterFindMask);
    if (descr.isEmpty()) {
        items_[Code]->setFocus();
        return;
    }
    const std::optional<Item> found = orderitems::findByDescription(session().vendconn, descr);
    if (!found) {
        // Whatever was being entered stays as it was.
        showMessage(QStringLiteral("Item description not found."),
                    QStringLiteral("Item Description Error"), MsgIcon::Critical);
    } else {
        current_ = found;
        showitem(*found);
    }
    // Reached only after a description was chosen, whether or not it was found.
    session().findResult.clear();
}
