/*
 * Reads and writes order lines and keeps the header's totalval in step. Reads join each line to
 * its item by code, so description and pack quantity come with the line in one query. addline and
 * receiveLine work inside a WriteUnit that commits only after the line and header are written and
 * the line has been read back. Receiving moves the header to PartReceived and closes the order
 * once the received quantity equals the ordered quantity over the lines that are not cancelled.
 */
#include "orderlines.h"

#include "itemstore.h"
#include "orderstore.h"
#include "writeunit.h"

namespace {

// A line with its item's description and pack quantity, read by key in the catalogue.
const QString LineColumns = QStringLiteral(
    "SELECT l.line, l.code, i.descr, l.qty, l.price, i.packqty, l.status, l.lineval, l.recvqty, "
    "l.linedate, l.recvdate, l.rowid, i.code IS NOT NULL "
    "FROM orderline l LEFT JOIN items i ON i.code = l.code ");

LineRow lineFromRow(const Statement& row, bool receiving) {
    LineRow r;
    r.line = row.toInt(0);
    r.code = row.text(1);
    // Column 12 says whether the join found an item; a found item with a null description still
    // shows NoItemText and pack quantity 1.
    r.itemFound = row.toInt(12) != 0;
    const bool hasItem = r.itemFound && !row.isNull(2);
    r.descr = hasItem ? row.text(2) : QString::fromLatin1(orderlines::NoItemText);
    r.recvqty = row.toInt(8);
    // For receiving, qty becomes what is outstanding: 10 ordered with 4 received gives 6.
    r.qty = receiving ? row.toInt(3) - r.recvqty : row.toInt(3);
    r.price = row.money(4);
    r.packqty = hasItem ? row.toInt(5) : 1;
    r.status = letterOf(row.text(6));
    r.lineval = row.money(7);
    r.linedate = row.date(9);
    r.recvdate = row.date(10);
    r.rowid = row.toInt64(11);
    return r;
}

// A row gone missing throws, so the WriteUnit around it is never committed.
LineRow readLine(Database& db, std::int64_t rowid, bool receiving = false) {
    Statement row = db.query(LineColumns + QStringLiteral("WHERE l.rowid = ?"), rowid);
    if (!row.next())
        throw DataError(QStringLiteral("An order line has gone while it was written"));
    return lineFromRow(row, receiving);
}

// The stored header total is the base that every line change adjusts; an order without a header
// throws before anything is written.
Money storedTotal(Database& db, const QString& orderid) {
    Statement row =
        db.query(QStringLiteral("SELECT totalval FROM orderhead WHERE orderid = ?"), orderid);
    if (!row.next())
        throw DataError(QStringLiteral("The order %1 does not exist").arg(orderid));
    return row.money(0);
}

} // namespace

namespace orderlines {

std::vector<LineRow> loadlines(Database& db, const QString& orderid, bool receiving) {
    std::vector<LineRow> lines;
    Statement row = db.query(
        LineColumns + QStringLiteral("WHERE l.orderid = ? ORDER BY l.line, l.rowid"), orderid);
    while (row.next())
        lines.push_back(lineFromRow(row, receiving));
    return lines;
}

// The next number is the highest plus one, so gaps below the highest number are never reused.
int nextline(Database& db, const QString& orderid) {
    return db
        .scalar(QStringLiteral("SELECT COALESCE(MAX(line), 0) + 1 FROM orderline "
                               "WHERE orderid = ?"),
                orderid)
        .toInt();
}

std::optional<Money> typedQuantity(const QString& text, const QLocale& locale) {
    if (!IsNumeric(text, locale))
        return std::nullopt;
    return Money::parse(text, locale);
}

std::optional<int> parseQuantity(const QString& text) {
    return ParseCount(text, 99999);
}

LineChange addline(Database& db, const QString& orderid, const QString& code, int qty, Money price,
                   bool picked, QDate today) {
    using Kind = LineChange::Kind;
    WriteUnit unit(db);
    LineChange change;
    change.total = storedTotal(db, orderid);

    // Only the first line with this code (lowest line, then rowid) is changed; later lines with
    // the same code are left as they are.
    Statement found = db.query(QStringLiteral("SELECT rowid, qty, price, lineval FROM orderline "
                                              "WHERE orderid = ? AND code = ? "
                                              "ORDER BY line, rowid LIMIT 1"),
                               orderid, code);
    std::int64_t rowid = 0;
    if (found.next()) {
        rowid = found.toInt64(0);
        const int oldQty = found.toInt(1);
        const Money linePrice = found.money(2);
        const Money oldValue = found.money(3);
        found = Statement();
        // The old line value comes off the stored total first: a total of 50.00 with this line at
        // 12.00 leaves 38.00, and the new value is then added back.
        change.total = (change.total - oldValue).roundedToCents();
        // A picked line set to 0 is cancelled, not deleted, so its number stays taken. An unpicked
        // 0 adds nothing and only marks the line Live again.
        if (picked && qty == 0) {
            change.kind = Kind::Removed;
            db.exec(QStringLiteral("UPDATE orderline SET qty = 0, lineval = 0, status = ? "
                                   "WHERE rowid = ?"),
                    letterText(orderstatus::Cancelled), rowid);
        } else {
            change.kind = picked ? Kind::Changed : Kind::Increased;
            const int newQty = picked ? qty : oldQty + qty;
            // The line keeps its stored price, not the price passed in: 3 at 1.25 plus 2 typed
            // gives 5 × 1.25 = 6.25.
            const Money value = (linePrice * newQty).roundedToCents();
            change.total = (change.total + value).roundedToCents();
            db.exec(QStringLiteral("UPDATE orderline SET qty = ?, lineval = ?, status = ? "
                                   "WHERE rowid = ?"),
                    newQty, value, letterText(orderstatus::Live), rowid);
        }
    } else {
        found = Statement();
        const int number = nextline(db, orderid);
        // This check comes before any write, so an OrderFull return leaves the unit uncommitted
        // and nothing changed.
        if (number > MaxLine) {
            change.kind = Kind::OrderFull;
            return change;
        }
        change.kind = Kind::Added;
        const Money unit = price.roundedToCents();
        // The unit price is rounded first: 4 at 2.499 becomes 4 × 2.50 = 10.00.
        const Money value = unit * qty;
        change.total = (change.total + value).roundedToCents();
        db.exec(QStringLiteral("INSERT INTO orderline (orderid, line, code, linedate, status, "
                               "qty, price, lineval, recvqty, recvdate) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                orderid, number, code, today, letterText(orderstatus::Live), qty, unit, value,
                dates::NothingReceived);
        rowid = db.lastInsertRowId();
    }
    db.exec(QStringLiteral("UPDATE orderhead SET totalval = ? WHERE orderid = ?"), change.total,
            orderid);
    // The line is read back after the header update, with receiving false, so qty is the ordered
    // quantity.
    change.line = readLine(db, rowid);
    unit.commit();
    return change;
}

ReceiptTotals receiptTotals(Database& db, const QString& orderid) {
    // Cancelled lines count in neither sum. An order with none left gives 0 and 0, which counts as
    // complete.
    Statement row = db.query(QStringLiteral("SELECT COALESCE(SUM(qty), 0), "
                                            "COALESCE(SUM(recvqty), 0) FROM orderline "
                                            "WHERE orderid = ? AND status <> ?"),
                             orderid, letterText(orderstatus::Cancelled));
    ReceiptTotals totals;
    if (row.next()) {
        totals.ordered = row.toInt64(0);
        totals.received = row.toInt64(1);
    }
    return totals;
}

void startReceiving(Database& db, const QString& orderid, QDate today) {
    WriteUnit unit(db);
    // Only an Exported order has its lines set to PartReceived; an order already being received
    // keeps its line statuses.
    if (orderstore::getorderstatus(db, orderid) == orderstatus::Exported)
        orderstore::setlinestatus(db, orderid, orderstatus::PartReceived);
    orderstore::setorderstatus(db, orderid, orderstatus::PartReceived, today);
    // An order with nothing outstanding, including one whose lines are all cancelled, is closed
    // inside the same unit.
    if (receiptTotals(db, orderid).complete())
        closeReceived(db, orderid, today);
    unit.commit();
}

std::optional<LineRow> receiveLine(Database& db, const QString& orderid, const QString& code,
                                   int qty, QDate today) {
    WriteUnit unit(db);
    // A line taken off the order (C) receives nothing; the live line of that code does, the
    // first with something still to come when the code is on more than one.
    Statement found = db.query(QStringLiteral("SELECT rowid, qty - recvqty FROM orderline "
                                              "WHERE orderid = ? AND code = ? AND status <> ? "
                                              "ORDER BY qty > recvqty DESC, line, rowid LIMIT 1"),
                               orderid, code, letterText(orderstatus::Cancelled));
    // No line of this code outside C: nothing is booked.
    if (!found.next())
        return std::nullopt;
    const std::int64_t rowid = found.toInt64(0);
    const std::int64_t outstanding = found.toInt64(1);
    found = Statement();
    // Nothing has been written yet when this refuses. With 3 outstanding, 3 is booked, while 4 or
    // 0 is refused.
    if (qty <= 0 || qty > outstanding)
        return std::nullopt;
    // Inside CASE, recvqty still holds its value from before the update, so ?1 is added again to
    // test completion: with recvqty 2 and qty 5, booking 3 gives 5 = 5 and the line turns R.
    db.exec(QStringLiteral("UPDATE orderline SET recvqty = recvqty + ?1, recvdate = ?2, "
                           "status = CASE WHEN recvqty + ?1 = qty THEN ?4 ELSE status END "
                           "WHERE rowid = ?3"),
            qty, today, rowid, letterText(orderstatus::Received));
    // The line is read back with receiving true, so the returned qty is what is still outstanding.
    LineRow line = readLine(db, rowid, true);
    // Completion is checked over the whole order after this booking, so the receipt that evens the
    // totals closes the order in the same transaction.
    if (receiptTotals(db, orderid).complete())
        closeReceived(db, orderid, today);
    unit.commit();
    return line;
}

void closeReceived(Database& db, const QString& orderid, QDate today) {
    // No WriteUnit is opened here; startReceiving and receiveLine call this inside their own.
    orderstore::setstatus(db, orderid, orderstatus::Received, today);
}

} // namespace orderlines
