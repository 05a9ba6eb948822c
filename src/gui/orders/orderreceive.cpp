// Receiving of the order window: an exported order booked in line by line or all at once, over
// as many visits as needed, until everything has come and the order closes.
#include "frmorder.h"
#include "miscmod.h"
#include "ordergrid.h"
#include "orderlines.h"
#include "orderstore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

const QString CompleteText =
    QStringLiteral("All items have been received, the order will now close");
const QString CompleteTitle = QStringLiteral("Order Complete");

// A typed number, by the rule the quantity box of line entry follows; nothing when it is none.
std::optional<double> typedNumber(const QString& text) {
    const std::optional<Money> value = orderlines::typedQuantity(text);
    if (!value)
        return std::nullopt;
    return value->toDouble();
}

} // namespace

void frmorder::openReceivedBox(bool open) {
    receivedQty_->clear();
    receivedQty_->setEnabled(open);
    setBoxColour(receivedQty_, open ? requiredColour() : lockedColour());
}

void frmorder::startReceiving() {
    info_->setText(QStringLiteral("Receiving order"));
    setModeButtons(true);
    showNavigation(false);
    showItemGroup(true);
    findItem_->setVisible(false);
    cancelOrder_->setVisible(false);
    showReceiving(true);
    showButton(startOrder_, false, false);
    editOrder_->setVisible(false);
    lockHeader(true);
    lockItems(true);
    emptyItems();
    setGridTabStop(true);
    openReceivedBox(false);

    Session& s = session();
    orderlines::startReceiving(s.vendconn, orderShown(), s.today());
    headers_[Status]->setText(QStringLiteral("S - PART RECEIVED"));
    // Every visit starts from what is stored: the grid shows what is still to come.
    receiving_ = true;
    loadlines();
    checkCompletion();
}

void frmorder::checkCompletion() {
    if (!orderlines::receiptTotals(session().vendconn, orderShown()).complete()) {
        receiveAll_->setFocus();
        return;
    }
    closeReceived(true);
}

void frmorder::pickReceivingLine(int line) {
    if (!receiving_)
        return;
    const GridLine cells = grid_->lines()->line(line);
    bool number = false;
    const int outstanding = cells.qty.toInt(&number);
    if (!number || outstanding <= 0 || cells.code.isEmpty()) {
        receiveAll_->setFocus();
        return;
    }
    const QString values[] = {cells.code, cells.descr, cells.qty, cells.price, cells.pack};
    for (int i = 0; i < 5; ++i)
        setItemText(i, values[i]);
    setItemBox(Qty, false, lockedColour());
    openReceivedBox(true);
    receivedQty_->setFocus();
}

void frmorder::receiveQuantity() {
    if (!receiving_ || !receivedQty_->isEnabled())
        return;
    const QString text = receivedQty_->text();
    const std::optional<double> typed = typedNumber(text);
    if (!typed)
        return;
    const int outstanding = items_[Qty]->text().toInt();
    // recvqty holds whole items: a part of one is no quantity that can be booked.
    const bool whole = *typed == std::floor(*typed);
    if (whole && *typed > 0 && *typed <= outstanding) {
        Session& s = session();
        const std::optional<LineRow> booked = orderlines::receiveLine(
            s.vendconn, orderShown(), items_[Code]->text(), int(*typed), s.today());
        if (booked) {
            GridLine cells = grid_->lines()->line(booked->line);
            cells.qty = QString::number(booked->qty);
            showline(booked->line, cells, QString(booked->status));
            emptyItems();
            openReceivedBox(false);
            if (orderlines::receiptTotals(s.vendconn, orderShown()).complete()) {
                closeReceived(true);
                return;
            }
            grid_->setFocus();
            return;
        }
    } else if (text == QLatin1String("0")) {
        emptyItems();
        openReceivedBox(false);
        receiveAll_->setFocus();
        return;
    }
    receivedQty_->clear();
}

void frmorder::receiveAll() {
    if (!receiving_)
        return;
    if (askYesNo(QStringLiteral("Do you want to receive all items in the order?"),
                 QStringLiteral("Receive All Items")))
        closeReceived(false);
}

void frmorder::closeReceived(bool lineByLine) {
    if (lineByLine)
        showMessage(CompleteText, CompleteTitle);
    Session& s = session();
    orderlines::closeReceived(s.vendconn, orderShown(), s.today());
    leaveorder();
    resetwindow();
}
