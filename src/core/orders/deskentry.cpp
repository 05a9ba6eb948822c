// Line entry at the order desk: codes typed or scanned, quantities, picked lines, unknown items
// and items found by description.
#include "orderdesk.h"
#include "orderitems.h"

namespace {

constexpr int MaxPack = 99999;

} // namespace

void OrderDesk::emptyItems() {
    state_.entry = {};
}

DeskOutcome OrderDesk::enterItem(EntryField field) {
    begin();
    if (!entryOpen(state_.step, field))
        return finish();
    QString& text = state_.entry[size_t(field)];
    switch (field) {
    case EntryField::Code:
        text = ToUpper(text);
        if (state_.step == EntryStep::ReceiveWait) {
            receiveScanned();
            break;
        }
        lookupitem();
        if (scanAddsAtOnce_ && current_ && state_.step == EntryStep::Quantity)
            addScanned();
        break;
    case EntryField::Descr:
        if (!text.isEmpty())
            out_.focus = DeskFocus::Price;
        break;
    case EntryField::Qty:
        quantityEntered();
        break;
    case EntryField::Price:
        if (!text.isEmpty())
            out_.focus = DeskFocus::Pack;
        break;
    case EntryField::Pack:
        // The last box of an unknown item: it is checked and saved, then its quantity follows.
        if (!checkunknown())
            break;
        saveunknown();
        state_.instruction.clear();
        state_.step = EntryStep::Quantity;
        out_.focus = DeskFocus::Qty;
        break;
    }
    return finish();
}

void OrderDesk::lookupitem() {
    const orderitems::ItemLookup found =
        orderitems::lookupitem(db(), rules_, entryText(EntryField::Code));
    state_.entry[size_t(EntryField::Code)] = found.code;
    if (found.item) {
        current_ = found.item;
        showitem(*found.item);
        return;
    }
    current_.reset();
    if (!state_.saveUnknown) {
        emptyItems();
        out_.focus = DeskFocus::Code;
        return;
    }
    if (found.code.isEmpty())
        out_.focus = DeskFocus::Code;
    else if (!IsValidCode(found.code, false))
        tell(QStringLiteral("The item code contains illegal characters"),
             QStringLiteral("Data Error"), Notice::Icon::Information);
    else
        askunknown();
}

void OrderDesk::showitem(const Item& item) {
    state_.entry = {item.code, item.descr, QString::number(item.defqty), item.price.toString(),
                    QString::number(item.packqty)};
    state_.step = EntryStep::Quantity;
    out_.focus = DeskFocus::QtySelected;
}

void OrderDesk::quantityEntered() {
    // Whole numbers only: "2.5" or "1e3" stays in the box as any other quantity it cannot take.
    const std::optional<int> qty = orderlines::parseQuantity(entryText(EntryField::Qty));
    if (!qty || !current_ || orderShown().isEmpty())
        return;
    takeLine(*qty);
}

void OrderDesk::addScanned() {
    // A default quantity the quantity box would refuse is left for the user to put right.
    const std::optional<int> qty = orderlines::parseQuantity(QString::number(current_->defqty));
    if (qty && !orderShown().isEmpty())
        takeLine(*qty);
}

void OrderDesk::takeLine(int qty) {
    if (!addline(qty))
        return;
    state_.step = EntryStep::Code;
    out_.focus = DeskFocus::Code;
    emptyItems();
}

bool OrderDesk::addline(int qty) {
    if (!stillHeld())
        return false;
    // One transaction with the vendor shared: while another workstation imports its price list
    // the line waits for the new prices instead of failing or going in at the old ones.
    Transaction tx(db());
    const bool waited = waitForVendor(db(), place_.vendorCode, [this](const OrderHolder& importer) {
        if (place_.working)
            place_.working(QStringLiteral("Price list being imported at ") + importer.workstation);
    });
    if (waited) {
        // The item as the import left it.
        if (const std::optional<Item> fresh = itemstore::Read(db(), current_->code))
            current_ = fresh;
    }
    // The item's own price: the box only pictures it, grouped as the locale writes money.
    const orderlines::LineChange change = orderlines::addline(
        db(), orderShown(), current_->code, qty, current_->price, editline_, today());
    tx.commit();
    editline_ = false;
    if (change.kind == orderlines::LineChange::Kind::OrderFull) {
        tell(QStringLiteral("This order already has %1 lines, the most one order can hold. The "
                            "item has not been added; please start a new order for it.")
                 .arg(orderlines::MaxLine),
             QStringLiteral("Order Full"), Notice::Icon::Exclamation);
        return true;
    }
    lines_.setLine(change.line);
    out_.shownLine = change.line.line;
    state_.order.totalval = change.total;
    return true;
}

DeskOutcome OrderDesk::pickLine(int line) {
    begin();
    // With the item boxes hidden there is nowhere for a picked line to go.
    const OrderScreen screen = state_.screen;
    if (screen != OrderScreen::HeaderEntry && screen != OrderScreen::HeaderEdit &&
        screen != OrderScreen::LineEntry && screen != OrderScreen::Receiving)
        return finish();
    const QChar status = orderstore::getorderstatus(db(), orderShown());
    if (status == orderstatus::PartReceived) {
        pickReceivingLine(line);
        return finish();
    }
    if (status != orderstatus::Live && status != orderstatus::Entered &&
        status != orderstatus::Printed)
        return finish();
    if (!entryUnlocked(state_.step))
        return finish();
    const std::optional<LineRow> row = lines_.line(line);
    if (!row) {
        out_.focus = entryText(EntryField::Code).isEmpty() ? DeskFocus::Code : DeskFocus::Qty;
        return finish();
    }
    editline_ = true;
    state_.entry[size_t(EntryField::Code)] = row->code;
    lookupitem();
    const auto texts = OrderLinesModel::entryTexts(*row);
    std::copy(texts.begin(), texts.end(), state_.entry.begin());
    out_.focus = DeskFocus::QtySelected;
    return finish();
}

void OrderDesk::askunknown() {
    state_.step = EntryStep::Unknown;
    state_.instruction =
        QStringLiteral("Please enter a description, price and pack quantity for this unknown item");
    out_.focus = DeskFocus::Descr;
}

bool OrderDesk::checkunknown() {
    auto refuse = [this](DeskFocus box, const char* text, const char* title) {
        tell(QString::fromLatin1(text), QString::fromLatin1(title), Notice::Icon::Exclamation);
        out_.focus = box;
        return false;
    };
    auto& entry = state_.entry;
    if (entry[size_t(EntryField::Descr)].isEmpty())
        return refuse(DeskFocus::Descr,
                      "You have not entered a description for this item, please enter an item "
                      "description",
                      "Invalid description");
    QString& priceText = entry[size_t(EntryField::Price)];
    if (priceText.isEmpty())
        priceText = Money().toString();
    const std::optional<Money> price = Money::parse(priceText);
    if (!price || *price < Money())
        return refuse(DeskFocus::Price,
                      "You have not entered a valid price for this item, please enter an valid "
                      "price",
                      "Invalid price");
    priceText = price->roundedToCents().toString();
    QString& packText = entry[size_t(EntryField::Pack)];
    if (packText.isEmpty())
        packText = QStringLiteral("1");
    if (!ParseCount(packText, MaxPack))
        return refuse(DeskFocus::Pack,
                      "You have not entered a valid pack quantity for this item, please enter "
                      "an valid pack quantity",
                      "Invalid pack quantity");
    return true;
}

void OrderDesk::saveunknown() {
    const QString code = entryText(EntryField::Code);
    const Money price = Money::parse(entryText(EntryField::Price)).value_or(Money());
    const int pack = ParseCount(entryText(EntryField::Pack), MaxPack).value_or(1);
    current_ = orderitems::saveunknown(db(), code, entryText(EntryField::Descr), price, pack);
    // Entered meanwhile by another way: the line is made from the item as it stands.
    if (!current_)
        current_ = itemstore::Read(db(), code);
}

DeskOutcome OrderDesk::findItem(const QString& descr) {
    begin();
    if (descr.isEmpty()) {
        out_.focus = DeskFocus::Code;
        return finish();
    }
    const std::optional<Item> found = orderitems::findByDescription(db(), descr);
    if (!found) {
        // Whatever was being entered stays as it was.
        tell(QStringLiteral("Item description not found."),
             QStringLiteral("Item Description Error"), Notice::Icon::Critical);
    } else {
        current_ = found;
        showitem(*found);
    }
    return finish();
}
