// What the order desk does to the order shown: prints it on the vendor's form, writes it to the
// desktop for the vendor, books in the goods that came, and prints it again for the browser.
#include "exportrows.h"
#include "orderdesk.h"
#include "orderform.h"
#include "orderlines.h"
#include "reportengine.h"
#include "vendorstore.h"

#include <QDir>
#include <cmath>

namespace {

const QString PrintCaption = QStringLiteral("Print Order");

} // namespace

// ---- Printing ----

std::unique_ptr<ReportDocument> OrderDesk::makeReport(ReportRequest request) {
    return place_.makeReport ? place_.makeReport(std::move(request))
                             : runReport(std::move(request));
}

void OrderDesk::printOrder() {
    if (place_.working)
        place_.working(QStringLiteral("Printing Order"));
    const std::optional<VendorDetails> vendor = vendorstore::ReadDetails(db());
    std::unique_ptr<ReportDocument> report;
    try {
        // The form is read and filled before anything is written, so a form that cannot be used
        // leaves the order, its print date and its reprint count as they were.
        report = makeReport(OrderFormRequest(*place_.sysconn, vendor ? vendor->ordform : QString(),
                                             place_.data, place_.vendorCode, orderShown(),
                                             place_.vendorName, today()));
    } catch (const ReportError& e) {
        tell(e.text() + QStringLiteral(" The order has not been printed."), PrintCaption,
             Notice::Icon::Critical);
        return;
    }
    try {
        orderstore::markPrinted(db(), orderShown(), today());
    } catch (const DataError& e) {
        tell(QStringLiteral("The order %1 could not be marked as printed: %2. It has not been "
                            "changed.")
                 .arg(orderShown(), e.text()),
             PrintCaption, Notice::Icon::Critical);
        return;
    }
    state_.order.status = orderstatus::Printed;
    state_.statusLabel = QStringLiteral("P - PRINTED");
    out_.report = std::move(report);
    show(OrderScreen::ShowingOrder, EntryStep::Closed);
    state_.instruction = QStringLiteral("Order Printed");
}

DeskOutcome OrderDesk::printAgain() {
    begin();
    if (orderShown().isEmpty())
        return finish();
    try {
        // The form reads the vendor's file read-only; nothing here marks the order as printed,
        // so its print date and reprint count stay as the ordering program left them.
        out_.report = makeReport(OrderFormRequest(*place_.sysconn, place_.browseFormPath,
                                                  place_.data, place_.vendorCode, orderShown(),
                                                  place_.vendorName, today()));
    } catch (const ReportError& e) {
        tell(e.text(), PrintCaption, Notice::Icon::Critical);
    }
    return finish();
}

// ---- Export ----

void OrderDesk::exportOrder() {
    if (place_.working)
        place_.working(QStringLiteral("Exporting Order"));
    const QString orderid = orderShown();
    const orderexport::Outcome outcome = orderexport::exportOrder(
        *place_.sysconn, db(), place_.desktopPath, orderid, place_.vendorName, today());
    using Kind = orderexport::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Exported:
        state_.order.status = orderstatus::Exported;
        state_.statusLabel = QStringLiteral("X - EXPORTED");
        state_.instruction = QStringLiteral("Order exported");
        tell(QStringLiteral("The order ") + orderid +
                 QStringLiteral(" has been exported to the desktop sucessfully"),
             QStringLiteral("Export Complete"));
        return;
    case Kind::FileExists:
        tell(QStringLiteral("The export file already exists on your desktop, please remove this "
                            "file before exporting the order again"),
             QStringLiteral("File Exists"), Notice::Icon::Exclamation);
        break;
    case Kind::Failed:
        tell(QStringLiteral("The order could not be exported to %1: %2. The order has not been "
                            "changed.")
                 .arg(QDir::toNativeSeparators(outcome.path), outcome.reason),
             QStringLiteral("Export Failed"), Notice::Icon::Exclamation);
        break;
    }
    state_.instruction = QStringLiteral("Order export failed");
}

// ---- Receiving ----

void OrderDesk::startReceiving() {
    orderlines::startReceiving(db(), orderShown(), today());
    state_.order.status = orderstatus::PartReceived;
    state_.statusLabel = QStringLiteral("S - PART RECEIVED");
    state_.instruction = QStringLiteral("Receiving order");
    show(OrderScreen::Receiving, EntryStep::ReceiveWait);
    emptyItems();
    state_.received.clear();
    picked_ = 0;
    // Every visit starts from what is stored: the grid shows what is still to come.
    loadlines();
    checkCompletion();
}

void OrderDesk::checkCompletion() {
    if (!orderlines::receiptTotals(db(), orderShown()).complete()) {
        out_.focus = afterReceipt(DeskFocus::ReceiveAll);
        return;
    }
    closeReceived(true);
}

DeskFocus OrderDesk::afterReceipt(DeskFocus usual) const {
    // Where codes are scanned, the next one is wanted in the code box.
    return scanAddsAtOnce_ || pickedByCode_ ? DeskFocus::Code : usual;
}

void OrderDesk::pickReceivingLine(int line) {
    if (state_.screen != OrderScreen::Receiving)
        return;
    const std::optional<LineRow> row = lines_.line(line);
    // Loaded for receiving, a line's quantity is what is still to come.
    if (!row || row->qty <= 0 || row->code.isEmpty()) {
        out_.focus = DeskFocus::ReceiveAll;
        return;
    }
    const auto texts = OrderLinesModel::entryTexts(*row);
    std::copy(texts.begin(), texts.end(), state_.entry.begin());
    picked_ = line;
    pickedByCode_ = false;
    state_.received.clear();
    state_.step = EntryStep::ReceiveQuantity;
    out_.focus = DeskFocus::Received;
}

int OrderDesk::firstOutstanding(const QString& code) const {
    for (const int number : lines_.lineNumbers()) {
        const std::optional<LineRow> row = lines_.line(number);
        if (row && row->code == code && row->qty > 0 && row->status != orderstatus::Cancelled)
            return number;
    }
    return 0;
}

void OrderDesk::receiveScanned() {
    const QString typed = entryText(EntryField::Code);
    if (typed.isEmpty()) {
        out_.focus = DeskFocus::Code;
        return;
    }
    int line = firstOutstanding(typed);
    if (line == 0) {
        // A scanned barcode names its item once the vendor's rules have cut it down.
        loadRules();
        ReduceCode(rules_, typed, true, [&](const QString& code) {
            line = firstOutstanding(code);
            return line > 0;
        });
    }
    if (line == 0) {
        tell(QStringLiteral("Item %1 is not outstanding on this order.").arg(typed),
             QStringLiteral("Receive Order"), Notice::Icon::Exclamation);
        state_.entry[size_t(EntryField::Code)].clear();
        out_.focus = DeskFocus::Code;
        return;
    }
    pickReceivingLine(line);
    pickedByCode_ = true;
    // All that is still to come is proposed; Enter books it, typing replaces it.
    state_.received = entryText(EntryField::Qty);
    out_.focus = DeskFocus::ReceivedSelected;
    out_.shownLine = line;
}

DeskOutcome OrderDesk::receiveTyped() {
    begin();
    if (state_.screen != OrderScreen::Receiving || state_.step != EntryStep::ReceiveQuantity)
        return finish();
    const QString text = state_.received;
    // Typed by the rule of line entry, so that "1e0" is no quantity here either.
    const std::optional<Money> quantity = orderlines::typedQuantity(text);
    if (!quantity)
        return finish();
    const double typed = quantity->toDouble();
    const std::optional<LineRow> picked = lines_.line(picked_);
    const int outstanding = picked ? picked->qty : 0;
    // recvqty holds whole items: a part of one is no quantity that can be booked.
    const bool whole = typed == std::floor(typed);
    if (whole && typed > 0 && typed <= outstanding) {
        if (!stillHeld())
            return finish();
        const std::optional<LineRow> booked = orderlines::receiveLine(
            db(), orderShown(), entryText(EntryField::Code), int(typed), today());
        if (booked) {
            lines_.setLine(*booked);
            out_.shownLine = booked->line;
            out_.focus = afterReceipt(DeskFocus::Grid);
            endPick();
            if (orderlines::receiptTotals(db(), orderShown()).complete()) {
                out_.focus = DeskFocus::Keep;
                closeReceived(true);
            }
            return finish();
        }
    } else if (text == QLatin1String("0")) {
        // The line is skipped.
        out_.focus = afterReceipt(DeskFocus::ReceiveAll);
        endPick();
        return finish();
    }
    state_.received.clear();
    return finish();
}

void OrderDesk::endPick() {
    emptyItems();
    state_.received.clear();
    state_.step = EntryStep::ReceiveWait;
    picked_ = 0;
    pickedByCode_ = false;
}

DeskOutcome OrderDesk::receiveAll() {
    begin();
    if (state_.screen == OrderScreen::Receiving)
        ask(QStringLiteral("Do you want to receive all items in the order?"),
            QStringLiteral("Receive All Items"), Pending::ReceiveAll);
    return finish();
}

void OrderDesk::closeReceived(bool lineByLine) {
    if (!lineByLine) {
        closeReceivedNow();
        return;
    }
    // Told first, with the order still on the screen; it closes once the user has read it.
    tell(QStringLiteral("All items have been received, the order will now close"),
         QStringLiteral("Order Complete"));
    out_.goesOn = true;
    pending_ = Pending::CloseReceived;
}

void OrderDesk::closeReceivedNow() {
    orderlines::closeReceived(db(), orderShown(), today());
    leaveorder();
    resetwindow();
}
