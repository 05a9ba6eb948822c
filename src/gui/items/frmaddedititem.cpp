/*
 * Window for browsing the items of the open vendor database one at a time, and for adding or
 * editing one. records_ holds the browse keys and the position, and ShowCurrent fills the six
 * boxes from the current row. The adding_ and editing_ flags switch between browsing, with the
 * boxes locked and the buttons set by PositionMask, and entry, with the boxes open and EntryMask's
 * buttons. onSave checks the boxes through ValidateItem and writes through itemstore;
 * BackToBrowsing then relocks the boxes and redraws the buttons and the counter. Enter in a box
 * runs that box's own check and moves the focus on, and closing the window reprices the orders
 * still being built.
 */
#include "frmaddedititem.h"

#include "frmfind.h"
#include "itemstore.h"
#include "miscmod.h"
#include "updateorders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// Tag "2": every field is mandatory.
constexpr BoxSpec boxTable[frmaddedititem::FieldCount] = {
    {"Item Code", 25, "2"},       {"Description", 55, "2"}, {"Pack Quantity", 4, "2"},
    {"Default Quantity", 4, "2"}, {"Price", 8, "2"},        {"Price expires", 10, "2"},
};

// Holds one character per button, in the order the buttons are added; during entry only the second
// and third, Save and Cancel, are set.
const QString EntryMask = QStringLiteral("0110000000");
// Quantities may go up to the largest int.
constexpr int MaxQuantity = std::numeric_limits<int>::max();

void warn(const char* text, const char* title) {
    showMessage(QString::fromLatin1(text), QString::fromLatin1(title), MsgIcon::Exclamation);
}

} // namespace

frmaddedititem::frmaddedititem(Session& session)
    : WorkingWindow(session, "frmaddedititem", QStringLiteral("Add / Edit an item")) {
    auto* grid = new QGridLayout;
    // The boxes follow boxTable, so their indexes are the Field constants Code to PriceExp.
    boxes_ = addBoxes(grid, this, boxTable, "lblinfo", "txtbox");
    counter_ = new QLabel(this);
    counter_->setObjectName("lblreccount");

    auto* row = new QHBoxLayout;
    buttons_ = addButtons(
        row, {"&Add Item", "&Save", "&Cancel", "|<", "<", "&Edit", ">", ">|", "&Find", "E&xit"});
    routeEnter(boxes_);
    connect(buttons_[AddItem], &QPushButton::clicked, this, &frmaddedititem::onAddItem);
    connect(buttons_[Save], &QPushButton::clicked, this, &frmaddedititem::onSave);
    connect(buttons_[Cancel], &QPushButton::clicked, this, &frmaddedititem::onCancel);
    for (int b : {First, Previous, Next, Last})
        connect(buttons_[b], &QPushButton::clicked, this, [this, b] { onMove(b); });
    connect(buttons_[Edit], &QPushButton::clicked, this, &frmaddedititem::onEdit);
    connect(buttons_[Find], &QPushButton::clicked, this, &frmaddedititem::onFind);
    connect(buttons_[Exit], &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(page());
    layout->addLayout(grid);
    layout->addWidget(counter_);
    layout->addLayout(row);

    // Tab follows creation order: the boxes, then the buttons.
    ApplyMenuMask(session, session.vendwinmask);

    // The keys are read before BindFields, so ShowCurrent has a current row to show.
    records_.open(session.vendconn, itemstore::BrowseKeysSql);
    BindFields();
    LockFields(true);
    SetButtons(PositionMask(records_.position(), records_.count()));
    counter_->setText(
        records_.isEmpty()
            ? QStringLiteral("There are no active items")
            : QStringLiteral("Record %1 of %2").arg(records_.position()).arg(records_.count()));
}

QString frmaddedititem::PositionMask(int p, int n) {
    return NavigationMask(p, n,
                          {"1000011111", "1001111111", "1001110011", "1000010001", "1000000001"});
}

void frmaddedititem::setBoxText(int index, const QString& text) {
    QLineEdit* box = boxes_[index];
    // A stored value longer than the box takes (an imported price, say) is shown whole, so an
    // edit never saves a cut-off value.
    box->setMaxLength(std::max<int>(boxTable[index].maxLength, int(text.size())));
    box->setText(text);
}

void frmaddedititem::BindFields() {
    ShowCurrent();
}

void frmaddedititem::ShowCurrent() {
    if (records_.isEmpty())
        return;
    Statement row = records_.current(itemstore::RowSql);
    // A row gone since the list was read leaves the boxes as they are.
    if (!row.next())
        return;
    const Item item = itemstore::FromRow(row);
    setBoxText(Code, item.code);
    setBoxText(Descr, item.descr);
    setBoxText(PackQty, QString::number(item.packqty));
    setBoxText(DefQty, QString::number(item.defqty));
    // Two decimals as a rule, but a price stored finer (an imported 0.1234) shows whole, so
    // saving an edit of another field never rounds it.
    setBoxText(Price, item.price.units() % 100 == 0 ? item.price.toEditString()
                                                    : item.price.toPlainString());
    setBoxText(PriceExp, dates::shortDate(item.priceexp));
}

void frmaddedititem::LockFields(bool lock) {
    for (QLineEdit* box : boxes_) {
        box->setReadOnly(lock);
        // Open boxes take the required colour, since every field is mandatory.
        setBoxColour(box, lock ? lockedColour() : requiredColour());
    }
}

void frmaddedititem::ShowCounter() {
    // Adding is checked before editing; outside both modes the counter shows the position.
    if (adding_)
        counter_->setText(QStringLiteral("Adding New Record"));
    else if (editing_)
        counter_->setText(QStringLiteral("Editing Record"));
    else if (records_.isEmpty())
        counter_->setText(QStringLiteral("There are no items"));
    else
        counter_->setText(
            QStringLiteral("Record %1 of %2").arg(records_.position()).arg(records_.count()));
}

void frmaddedititem::BackToBrowsing() {
    adding_ = false;
    editing_ = false;
    BindFields();
    LockFields(true);
    SetButtons(PositionMask(records_.position(), records_.count()));
    ShowCounter();
}

// Any other button value, Last included, moves to the last record.
void frmaddedititem::onMove(int button) {
    switch (button) {
    case First:
        records_.first();
        break;
    case Previous:
        records_.previous();
        break;
    case Next:
        records_.next();
        break;
    default:
        records_.last();
        break;
    }
    ShowCurrent();
    SetButtons(PositionMask(records_.position(), records_.count()));
    ShowCounter();
}

void frmaddedititem::onAddItem() {
    adding_ = true;
    for (int i = 0; i < FieldCount; ++i) {
        // Undoes any limit that setBoxText widened for a long stored value, so new entries keep
        // the table's lengths.
        boxes_[i]->setMaxLength(boxTable[i].maxLength);
        boxes_[i]->clear();
    }
    LockFields(false);
    SetButtons(EntryMask);
    ShowCounter();
    boxes_[Code]->setFocus();
}

void frmaddedititem::onEdit() {
    editing_ = true;
    SetButtons(EntryMask);
    LockFields(false);
    // The code of an existing item never changes.
    boxes_[Code]->setReadOnly(true);
    // Read-only alone would keep the required colour that LockFields gave, so the code box is
    // recoloured to look locked.
    setBoxColour(boxes_[Code], lockedColour());
    ShowCounter();
    boxes_[Descr]->setFocus();
}

bool frmaddedititem::ValidateItem(Item& item) {
    bool valid = true;
    auto fail = [&](int index, const char* text, const char* title) {
        warn(text, title);
        boxes_[index]->setFocus();
        valid = false;
    };
    auto text = [&](int index) { return boxes_[index]->text(); };

    // The code is upper-cased in the box before any check, so the saved code and the shown code
    // agree.
    boxes_[Code]->setText(ToUpper(text(Code)));
    const std::optional<int> pack = ParseCount(text(PackQty), MaxQuantity);
    const std::optional<int> def = ParseCount(text(DefQty), MaxQuantity);
    // Only the first of the code, description and quantity checks reports.
    if (text(Code).isEmpty())
        fail(Code, "Please enter an item code", "No Item code");
    else if (!IsValidCode(text(Code), false))
        fail(Code, "The Item code contains invalid characters, please correct the item code",
             "Illegal character used");
    else if (text(Descr).isEmpty())
        fail(Descr, "Please enter an item description", "No item description");
    else if (!pack)
        fail(PackQty, "Please enter a default pack quantity", "Incorrect pack quantity");
    else if (!def)
        fail(DefQty, "Please enter a default order quantity", "Incorrect default order quantity");

    // The price and the date are checked whatever happened before.
    QString digits = text(Price);
    // The point is removed only for the digit test: "12.50" becomes "1250", while the price itself
    // is parsed from the full text.
    digits.remove(QLatin1Char('.'));
    const std::optional<Money> price = Money::parse(text(Price));
    // An empty, non-numeric or unparsable price, or one below Money(), fails, and the price box is
    // cleared.
    if (digits.isEmpty() || !IsNumeric(digits) || !price || *price < Money()) {
        boxes_[Price]->clear();
        fail(Price, "You have not entered a valid price, please correct these details",
             "No price defined");
    }
    const QDate expires = dates::parseUserDate(text(PriceExp));
    if (!expires.isValid())
        fail(PriceExp, "Please enter a valid date", "Invalid date");
    else if (valid && expires < session().today()) {
        boxes_[PriceExp]->clear();
        fail(PriceExp, "The price has already expired, please enter a date in the future",
             "Invalid date");
    }
    // On failure, item is left as it came in.
    if (!valid)
        return false;
    item.code = text(Code);
    item.descr = text(Descr);
    item.packqty = *pack;
    item.defqty = *def;
    item.price = *price;
    item.priceexp = expires;
    return true;
}

void frmaddedititem::onSave() {
    Item item;
    if (!ValidateItem(item))
        return;
    Database& db = session().vendconn;
    // The code box is read-only while editing, so Update gets the code of the record shown.
    if (editing_) {
        itemstore::Update(db, item);
        editing_ = false;
        // The position restarts at the first key, then moves to the saved item's code.
        records_.first();
        records_.moveToKey(item.code);
    } else if (adding_) {
        // A code already in the catalogue saves nothing; Enter on the code box tells why.
        if (!itemstore::Add(db, item))
            return;
        adding_ = false;
        // requery reads the keys again so the new item is among them, and the position returns to
        // the first record.
        records_.requery();
        records_.first();
    }
    BackToBrowsing();
    buttons_[AddItem]->setFocus();
}

void frmaddedititem::onCancel() {
    if (!records_.isEmpty()) {
        records_.first();
        // The code is read before BackToBrowsing refills the boxes; after an add, the position
        // stays on the first record.
        const QString code = boxes_[Code]->text();
        if (editing_ && !code.isEmpty())
            records_.moveToKey(code);
    }
    BackToBrowsing();
}

void frmaddedititem::onFind() {
    // Guards this window against deletion while the modal description list runs.
    const QPointer<frmaddedititem> self(this);
    const QString descr = FindForm::ShowItemDescriptions(session(), this);
    // The program may have ended while the list was open.
    if (!self)
        return;
    FindForm::Finished(session(), session().maintmask);
    if (!descr.isEmpty()) {
        // The chosen description is mapped back to a code, which is the key that records_ moves
        // by.
        if (const std::optional<QString> code =
                itemstore::CodeOfDescription(session().vendconn, descr)) {
            records_.first();
            records_.moveToKey(*code);
            ShowCurrent();
        } else {
            showMessage(QStringLiteral("Item description not found."),
                        QStringLiteral("Item Description Error"), MsgIcon::Critical);
        }
        // Cleared once the description has been used.
        session().findResult.clear();
    }
    SetButtons(PositionMask(records_.position(), records_.count()));
    ShowCounter();
}

void frmaddedititem::enterPressed(int index) {
    QLineEdit* box = boxes_[index];
    const QString text = box->text();
    // A locked box is only shown, never rewritten.
    const bool locked = box->isReadOnly();
    switch (index) {
    case Code: {
        // The duplicate check uses the upper-cased text, as saving would.
        box->setText(ToUpper(text));
        if (!IsValidCode(box->text(), false))
            warn("The item code contains invalid characters, please correct the item code",
                 "Illegal character used");
        else if (itemstore::Exists(session().vendconn, box->text()))
            warn("A Duplicate item code has been detected, please choose a different item code",
                 "Duplicate Item Code");
        else
            boxes_[Descr]->setFocus();
        break;
    }
    case Descr:
        if (!text.isEmpty())
            boxes_[PackQty]->setFocus();
        break;
    case PackQty:
    case DefQty:
        // index + 1 moves Pack Quantity to Default Quantity and Default Quantity to Price, so it
        // relies on the box order.
        if (ParseCount(text, MaxQuantity))
            boxes_[index + 1]->setFocus();
        break;
    case Price:
        if (IsNumeric(text)) {
            // A valid price is rewritten in Money's own form only while the box is editable.
            if (const std::optional<Money> price = Money::parse(text); price && !locked)
                setBoxText(Price, price->toString());
            // The focus moves on even when the box is read-only, so Enter also walks through a
            // locked record.
            boxes_[PriceExp]->setFocus();
        }
        break;
    case PriceExp: {
        const QDate expires = dates::parseUserDate(text);
        // As in ValidateItem, today itself is accepted.
        if (expires.isValid() && expires >= session().today()) {
            buttons_[Save]->setFocus();
        } else {
            if (!locked)
                box->clear();
            warn("The price has already expired, please enter a date in the future",
                 "Invalid date");
        }
        break;
    }
    default:
        break;
    }
}

void frmaddedititem::leave() {
    records_.close();
    // Orders still being built take up any price changed here. At the program's end the vendor
    // may already be closed, and then there is nothing to reprice.
    if (session().vendconn.isOpen())
        UpdateOpenOrders(session());
    // Puts back vendmask in place of the vendwinmask applied when the window opened.
    ApplyMenuMask(session(), session().vendmask);
}

frmaddedititem* ShowAddEditItems(Session& session) {
    // The window is shown and returned without waiting for it to close.
    auto* window = new frmaddedititem(session);
    window->show();
    return window;
}
