// The order desk's selection lists: the orders a mode offers, or every order of a vendor for the
// browser, stepped through one at a time.
#include "orderdesk.h"

namespace {

QString statusLetter(QChar status) {
    return status.isNull() ? QString() : QString(status);
}

} // namespace

bool OrderDesk::selectorders(OrderList list) {
    orderstore::openSelection(list_, db(), list);
    return !list_.isEmpty();
}

void OrderDesk::closeList() {
    list_.close();
}

void OrderDesk::showrecord() {
    if (!list_.isOpen() || list_.isEmpty())
        return;
    Statement row = list_.current(QString::fromLatin1(orderstore::HeaderRowSql));
    // An order gone since the list was read leaves the order shown as it was.
    if (!row.next())
        return;
    state_.order = orderstore::headerFromRow(row);
    // While it is browsed the status shows as stored.
    state_.statusLabel = statusLetter(state_.order.status);
}

void OrderDesk::loadlines() {
    lines_.clear();
    if (orderShown().isEmpty())
        return;
    // While receiving, and in the receive list, the quantity is what is still to come.
    const bool outstanding =
        state_.screen == OrderScreen::Receiving || mode_ == OrderMode::RcvOrder;
    const std::vector<LineRow> rows =
        orderlines::loadlines(db(), orderShown(), use_ == Use::Ordering && outstanding);
    lines_.setLines(rows);
    if (!rows.empty())
        out_.shownLine = use_ == Use::Ordering ? rows.back().line : lines_.lastLine();
}

DeskOutcome OrderDesk::navigate(ListMove move) {
    begin();
    if (!list_.isOpen())
        return finish();
    lines_.clear();
    switch (move) {
    case ListMove::First:
        list_.first();
        break;
    case ListMove::Previous:
        list_.previous();
        break;
    case ListMove::Next:
        list_.next();
        break;
    case ListMove::Last:
        list_.last();
        break;
    }
    showrecord();
    loadlines();
    return finish();
}

DeskOutcome OrderDesk::selectListed() {
    begin();
    if (!list_.isOpen() || use_ == Use::Browsing)
        return finish();
    // The order as it is now, not as it was when the list reached it.
    showrecord();
    closeList();
    show(OrderScreen::Idle, EntryStep::Closed);
    if (!holdShown())
        return finish();
    if (mode_ != OrderMode::LoadOrder) {
        runAction(modeDef(mode_).action);
        return finish();
    }
    const QChar status = state_.order.status;
    if (status == orderstatus::Live || status == orderstatus::Entered) {
        orderstore::setstatus(db(), orderShown(), orderstatus::Live, today());
        state_.order.status = orderstatus::Live;
        state_.statusLabel = QStringLiteral("L - LIVE");
        state_.instruction = QStringLiteral("Continue entering order details");
        show(OrderScreen::LineEntry, EntryStep::Code);
        out_.focus = DeskFocus::Code;
    } else if (status == orderstatus::Printed || status == orderstatus::Exported) {
        const bool printed = status == orderstatus::Printed;
        state_.statusLabel =
            printed ? QStringLiteral("P - PRINTED") : QStringLiteral("X - EXPORTED");
        state_.instruction = printed ? QStringLiteral("Print or export this order")
                                     : QStringLiteral("Export or receive this order");
        show(OrderScreen::ShowingOrder, EntryStep::Closed);
    } else if (status == orderstatus::PartReceived) {
        state_.instruction = QStringLiteral("Receiving this order");
        state_.statusLabel = QStringLiteral("S - PART RECEIVED");
        startReceiving();
    }
    return finish();
}

DeskOutcome OrderDesk::cancelList() {
    begin();
    resetwindow();
    closeList();
    return finish();
}

bool OrderDesk::browse() {
    begin();
    if (!selectorders(OrderList::Every))
        return false;
    list_.first();
    showrecord();
    loadlines();
    return true;
}

bool OrderDesk::showListed(const QString& orderid) {
    if (!list_.isOpen() || !list_.moveToKey(orderid))
        return false;
    begin();
    showrecord();
    loadlines();
    return true;
}
