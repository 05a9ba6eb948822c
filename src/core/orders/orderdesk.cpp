/*
 * Carries out OrderDesk's steps. Each public step is bracketed by begin() and finish(): begin()
 * copies the shown State and the lines' revision, and finish() compares them with the new state to
 * say what changed. tell() and ask() gather notices and one question into out_, and pending_
 * records what answer() is to carry on with. activate() and chooseMode() go through startmode(),
 * which starts a new order, opens a selection list, asks about an action or recovers a live order.
 * hold_ is taken when an order is opened for change and released when it is left or the window is
 * reset. stillHeld() guards each change that is confirmed later.
 */
#include "orderdesk.h"

namespace {

// Status text shown for a newly started order and for a recovered live one.
const QString LiveLabel = QStringLiteral("L - Live");
// Title of every notice saying the order is held elsewhere or changed elsewhere.
const QString HeldCaption = QStringLiteral("Order in Use");

} // namespace

// The grid layout follows the use: Ordering gives the Entry layout, Browsing the Browse layout.
OrderDesk::OrderDesk(DeskPlace place, Use use)
    : place_(std::move(place)), use_(use),
      lines_(use == Use::Ordering ? OrderLinesModel::Layout::Entry
                                  : OrderLinesModel::Layout::Browse) {}

OrderDesk::~OrderDesk() = default;

QDate OrderDesk::today() const {
    // An empty today function falls back to the system clock.
    return place_.today ? place_.today() : QDate::currentDate();
}

// ---- Each step: what it began from, what it says ----

void OrderDesk::begin() {
    // Must run before a step changes anything, since finish() compares against this copy; clearing
    // out_ keeps notices from the previous step out of this one.
    before_ = state_;
    linesBefore_ = lines_.revision();
    out_ = DeskOutcome();
}

// Screen, step and instruction flag Screen; the listed header fields, status label and
// save-unknown switch flag Order; the item boxes and received box flag Entry; a new lines revision
// flags Lines.
DeskOutcome OrderDesk::finish() {
    const State& a = before_;
    const State& b = state_;
    if (a.screen != b.screen || a.step != b.step || a.instruction != b.instruction)
        out_.changed |= DeskChange::Screen;
    const OrderHeader& x = a.order;
    const OrderHeader& y = b.order;
    if (x.orderid != y.orderid || x.orderdate != y.orderdate || x.name != y.name ||
        x.reference != y.reference || x.note1 != y.note1 || x.note2 != y.note2 ||
        x.totalval != y.totalval || x.status != y.status || a.statusLabel != b.statusLabel ||
        a.saveUnknown != b.saveUnknown)
        out_.changed |= DeskChange::Order;
    if (a.entry != b.entry || a.received != b.received)
        out_.changed |= DeskChange::Entry;
    if (linesBefore_ != lines_.revision())
        out_.changed |= DeskChange::Lines;
    // DeskOutcome holds a unique_ptr report, so it can only be moved out; out_ is emptied again by
    // the next begin().
    return std::move(out_);
}

void OrderDesk::tell(const QString& text, const QString& title, Notice::Icon icon) {
    // Notices pile up and are shown in the order they were told.
    out_.notices.push_back({text, title, icon});
}

void OrderDesk::ask(const QString& text, const QString& title, Pending pending) {
    // A step holds one question: a second ask replaces the first question and its pending action.
    out_.question = Notice{text, title, Notice::Icon::None};
    pending_ = pending;
}

void OrderDesk::show(OrderScreen screen, EntryStep step) {
    state_.screen = screen;
    state_.step = step;
}

// ---- What is shown and typed ----

QString OrderDesk::headerText(HeaderField field) const {
    // Reads the shown state only, never the database.
    const OrderHeader& h = state_.order;
    switch (field) {
    case HeaderField::OrderNumber:
        return h.orderid;
    case HeaderField::OrderDate:
        return dates::shortDate(h.orderdate);
    case HeaderField::ContactName:
        return h.name;
    case HeaderField::Reference:
        return h.reference;
    case HeaderField::Note1:
        return h.note1;
    case HeaderField::Note2:
        return h.note2;
    case HeaderField::Status:
        return state_.statusLabel;
    case HeaderField::Total:
        // The total is blank while no order is shown, so the idle window does not show a zero.
        return h.orderid.isEmpty() ? QString() : h.totalval.toString();
    }
    return {};
}

void OrderDesk::setHeaderText(HeaderField field, const QString& text) {
    // Typing changes only the shown header; saveHeader() writes it.
    OrderHeader& h = state_.order;
    switch (field) {
    case HeaderField::ContactName:
        h.name = text;
        break;
    case HeaderField::Reference:
        h.reference = text;
        break;
    case HeaderField::Note1:
        h.note1 = text;
        break;
    case HeaderField::Note2:
        h.note2 = text;
        break;
    default:
        // The number, date, status and total are the order's own, never typed.
        break;
    }
}

void OrderDesk::setEntryText(EntryField field, const QString& text) {
    // EntryField values 0 to 4 index the five entry boxes directly.
    state_.entry[size_t(field)] = text;
}

void OrderDesk::setReceivedText(const QString& text) {
    state_.received = text;
}

void OrderDesk::setSaveUnknownItems(bool on) {
    state_.saveUnknown = on;
}

// Decides which item boxes accept typing at each step. Closed and ReceiveQuantity reach the
// default, so none of the item boxes takes typing then.
bool OrderDesk::entryOpen(EntryStep step, EntryField field) {
    switch (step) {
    case EntryStep::Code:
        return field == EntryField::Code;
    case EntryStep::Quantity:
        return field == EntryField::Qty;
    case EntryStep::Unknown:
        return field == EntryField::Descr || field == EntryField::Price ||
               field == EntryField::Pack;
    case EntryStep::ReceiveWait:
        // A line to receive is picked by its code as well as in the grid.
        return field == EntryField::Code;
    default:
        return false;
    }
}

bool OrderDesk::entryUnlocked(EntryStep step) {
    // ReceiveWait is left out even though its code box takes typing.
    return step == EntryStep::Code || step == EntryStep::Quantity || step == EntryStep::Unknown;
}

// ---- Opening, modes and leaving ----

DeskOutcome OrderDesk::activate() {
    begin();
    // The window is emptied first, releasing any hold, before the mode starts.
    resetwindow();
    startmode();
    return finish();
}

DeskOutcome OrderDesk::chooseMode(OrderMode mode) {
    begin();
    // Only New and Load leave the shown order; Print, Export and Receive keep it so
    // startActionMode can act on it directly.
    if (mode == OrderMode::NewOrder || mode == OrderMode::LoadOrder) {
        leaveorder();
        resetwindow();
    }
    mode_ = mode;
    startmode();
    return finish();
}

DeskOutcome OrderDesk::leave() {
    begin();
    leaveorder();
    return finish();
}

void OrderDesk::close() {
    // close() is not a step: it returns no outcome, and forgetting pending_ means a late answer
    // does nothing.
    hold_.release();
    closeList();
    mode_ = OrderMode::None;
    pending_ = Pending::None;
}

DeskOutcome OrderDesk::answer(bool yes) {
    begin();
    const Pending pending = pending_;
    // Cleared before acting, so an action that asks again can set its own pending without being
    // wiped, and a repeated answer does nothing.
    pending_ = Pending::None;
    switch (pending) {
    case Pending::Print:
    case Pending::Export:
    case Pending::Receive:
        if (yes)
            runAction(pending == Pending::Print    ? OrderAction::Print
                      : pending == Pending::Export ? OrderAction::Export
                                                   : OrderAction::Receive);
        break;
    case Pending::Cancel:
        // No writes nothing, so it needs no hold check; Yes goes on only while the hold stands,
        // and stillHeld otherwise resets the window and says why.
        if (!yes || stillHeld())
            cancelAnswered(yes);
        break;
    case Pending::ReceiveAll:
        if (yes && stillHeld()) {
            // Taken before closeReceivedNow runs, so the note names the order the user answered
            // about.
            const QString orderid = orderShown();
            closeReceivedNow();
            out_.note = QStringLiteral("Order %1 received in full").arg(orderid);
        }
        break;
    case Pending::CloseReceived:
        // Carried on with whatever the answer, since this question only waits for the notices to
        // be read.
        closeReceivedNow();
        break;
    case Pending::None:
        break;
    }
    return finish();
}

void OrderDesk::startmode() {
    switch (mode_) {
    case OrderMode::NewOrder:
        startNewOrder();
        break;
    case OrderMode::LoadOrder:
        startList(OrderMode::LoadOrder);
        break;
    case OrderMode::PrintOrder:
    case OrderMode::ExpOrder:
    case OrderMode::RcvOrder:
        startActionMode(modeDef(mode_));
        break;
    case OrderMode::LiveOrder:
        startLiveOrder();
        break;
    case OrderMode::None:
        // With no mode the window is left as it is.
        break;
    }
}

void OrderDesk::loadRules() {
    // Rules are loaded once per desk; the working callback reports progress while they load.
    if (rules_.loaded)
        return;
    rules_ = loadbarcoderules(db(), place_.working);
}

void OrderDesk::startNewOrder() {
    loadRules();
    // The number is taken and the header written before the window shows the order, so a
    // failure leaves the window idle rather than entering an order that is not there.
    OrderHeader h;
    h.orderid = orderstore::nextorder(db(), place_.vendorCode);
    h.orderdate = today();
    h.status = orderstatus::Live;
    // A new order is written with status Live and today's date.
    orderstore::saveheader(db(), orderstore::HeaderSave::New, h);
    state_.order = h;
    // A number just taken is nobody else's; held so that no other workstation loads it.
    hold_.take(db(), place_.vendorCode, h.orderid);
    state_.statusLabel = LiveLabel;
    state_.instruction = QString::fromLatin1(modeDef(OrderMode::NewOrder).instruction);
    show(OrderScreen::HeaderEntry, EntryStep::Closed);
    // A new order starts with its header, so typing begins at the contact name.
    out_.focus = DeskFocus::ContactName;
}

void OrderDesk::saveHeader() {
    // Writes the whole shown header over the stored one.
    orderstore::saveheader(db(), orderstore::HeaderSave::Update, state_.order);
}

void OrderDesk::startList(OrderMode mode) {
    const ModeDef& def = modeDef(mode);
    // A mode with no list, or a list that selects nothing, tells the mode's message and leaves the
    // window idle with the list closed.
    if (!def.list || !selectorders(*def.list)) {
        tell(QString::fromLatin1(def.noOrders), QStringLiteral("No Orders"),
             Notice::Icon::Information);
        resetwindow();
        closeList();
        return;
    }
    if (def.loadsRules)
        loadRules();
    state_.instruction = QString::fromLatin1(def.instruction);
    show(OrderScreen::Browsing, EntryStep::Closed);
    showrecord();
    loadlines();
}

void OrderDesk::startActionMode(const ModeDef& def) {
    // The status is read afresh from the database, not taken from the shown order, and must be one
    // of the letters in the mode's directStatuses for the question to be asked.
    if (!orderShown().isEmpty() && QString::fromLatin1(def.directStatuses)
                                       .contains(orderstore::getorderstatus(db(), orderShown()))) {
        // Any action other than Print or Export is taken to be Receive.
        const Pending pending = def.action == OrderAction::Print    ? Pending::Print
                                : def.action == OrderAction::Export ? Pending::Export
                                                                    : Pending::Receive;
        ask(QString::fromLatin1(def.confirmText), QString::fromLatin1(def.confirmTitle), pending);
        return;
    }
    // Otherwise the shown order is left and the mode's list is opened in its place.
    leaveorder();
    resetwindow();
    startList(def.mode);
}

void OrderDesk::runAction(OrderAction action) {
    // Every real action needs the hold still in place; stillHeld has already reset the window and
    // queued the reason when it fails.
    if (action != OrderAction::None && !stillHeld())
        return;
    switch (action) {
    case OrderAction::Print:
        printOrder();
        break;
    case OrderAction::Export:
        exportOrder();
        break;
    case OrderAction::Receive:
        startReceiving();
        break;
    case OrderAction::None:
        break;
    }
}

void OrderDesk::startLiveOrder() {
    loadRules();
    const std::optional<QString> id = recoverableLiveOrder(db());
    const std::optional<OrderHeader> h = id ? orderstore::readheader(db(), *id) : std::nullopt;
    // A missing number and a number whose header is gone are handled the same way.
    if (!h) {
        // Nothing is live any more: line entry without an order to write to would lose every
        // line, so the window waits for a mode button instead.
        resetwindow();
        state_.instruction = QStringLiteral("There is no live order to recover");
        return;
    }
    state_.order = *h;
    // When another workstation holds the order, holdShown has already reset the window and queued
    // the notice.
    if (!holdShown())
        return;
    state_.statusLabel = LiveLabel;
    show(OrderScreen::LineEntry, EntryStep::Code);
    out_.focus = DeskFocus::Code;
    loadlines();
    state_.instruction = QString::fromLatin1(modeDef(OrderMode::LiveOrder).instruction);
}

bool OrderDesk::holdShown() {
    if (use_ == Use::Browsing)
        return true;
    const QString orderid = orderShown();
    // take returns the workstation holding the order, or nothing when this one now holds it.
    const std::optional<OrderHolder> holder = hold_.take(db(), place_.vendorCode, orderid);
    if (!holder)
        return true;
    resetwindow();
    tell(OrderHold::refusal(orderid, *holder), HeldCaption, Notice::Icon::Information);
    return false;
}

bool OrderDesk::stillHeld() {
    const QString orderid = orderShown();
    // keep returns a holder when the hold has passed to another workstation.
    if (const std::optional<OrderHolder> holder = hold_.keep()) {
        resetwindow();
        tell(OrderHold::refusal(orderid, *holder), HeldCaption, Notice::Icon::Information);
        return false;
    }
    if (!hold_.retaken())
        return true;
    // The connection was made again: while it was away the order may have moved on elsewhere.
    const std::optional<OrderHeader> stored = orderstore::readheader(db(), orderid);
    // Only the status is compared, so other header changes made elsewhere do not stop the change.
    if (stored && stored->status == state_.order.status)
        return true;
    resetwindow();
    tell(stored ? QStringLiteral("Order %1 was changed on another workstation while the "
                                 "connection was lost; it now has status %2 and has not been "
                                 "changed here.")
                      .arg(orderid, letterText(stored->status))
                : QStringLiteral("Order %1 was removed on another workstation while the "
                                 "connection was lost.")
                      .arg(orderid),
         HeldCaption, Notice::Icon::Exclamation);
    return false;
}

void OrderDesk::leaveorder() {
    // With no order shown there is nothing to write or release.
    if (orderShown().isEmpty())
        return;
    // The shown total and today's date go to the store when the order is left.
    orderstore::leaveorder(db(), orderShown(), state_.order.totalval, today());
    // Left, the order is free for another workstation to open.
    hold_.release();
}

void OrderDesk::resetwindow() {
    // Clears the shown order, the lines and every box, and releases the hold; the selection list
    // is not closed here, which is why startList closes it itself.
    hold_.release();
    state_.instruction.clear();
    state_.order = OrderHeader();
    state_.statusLabel.clear();
    state_.saveUnknown = false;
    lines_.clear();
    emptyItems();
    state_.received.clear();
    show(OrderScreen::Idle, EntryStep::Closed);
    editline_ = false;
    current_.reset();
    picked_ = 0;
    pickedByCode_ = false;
    out_.focus = DeskFocus::NewOrder;
}

// ---- The header ----

DeskOutcome OrderDesk::startOrder() {
    begin();
    // The header is written before line entry opens.
    saveHeader();
    show(OrderScreen::LineEntry, EntryStep::Code);
    out_.focus = DeskFocus::Code;
    return finish();
}

DeskOutcome OrderDesk::editOrderInfo() {
    begin();
    // Only reopens the header boxes.
    show(OrderScreen::HeaderEdit, EntryStep::Closed);
    out_.focus = DeskFocus::ContactName;
    return finish();
}

DeskOutcome OrderDesk::cancelOrder() {
    begin();
    // Nothing is cancelled here; answer() passes the reply to cancelAnswered.
    ask(QStringLiteral("Are you sure you want to cancel this order"),
        QStringLiteral("Cancel Order"), Pending::Cancel);
    return finish();
}

void OrderDesk::cancelAnswered(bool yes) {
    if (yes) {
        // The order is cancelled in the store and the window reset, which also releases the hold.
        orderstore::cancelOrder(db(), orderShown());
        resetwindow();
        return;
    }
    // Back to where the user was, when an order was being entered.
    if (mode_ != OrderMode::NewOrder && mode_ != OrderMode::LoadOrder)
        return;
    // Focus goes back to the contact name on a header screen, otherwise to the code box when it is
    // empty, or else to the quantity.
    if (state_.screen == OrderScreen::HeaderEntry || state_.screen == OrderScreen::HeaderEdit)
        out_.focus = DeskFocus::ContactName;
    else if (entryText(EntryField::Code).isEmpty())
        out_.focus = DeskFocus::Code;
    else
        out_.focus = DeskFocus::Qty;
}
