/*
 * Writes items, order headers and order lines straight through SQL, and reads single values back,
 * for tests that check what other code did to an order. Prices come in as text and go through
 * Money::parse. Read helpers take the stored value as a whole number of units and rebuild Money
 * with Money::fromUnits. Dates, pack quantities and counters get fixed values.
 */
#include "orderrows.h"

namespace orderrows {

namespace {
// Text that does not parse becomes a default Money instead of failing the insert.
Money money(const QString& text) {
    return Money::parse(text).value_or(Money());
}
// A missing row or NULL gives QVariant's 0, so a read of an absent order yields zero Money.
Money moneyOf(const QVariant& v) {
    return Money::fromUnits(v.toLongLong());
}
} // namespace

void addItem(Database& db, const QString& code, const QString& price, const QString& descr) {
    // Pack and default quantities are 1, with a fixed price expiry.
    db.exec("INSERT INTO items (code, descr, packqty, defqty, price, priceexp) "
            "VALUES (?,?,?,?,?,?)",
            code, descr, 1, 1, money(price), QDate(2099, 12, 31));
}

void addOrder(Database& db, const QString& orderid, const QString& status, const QString& total) {
    // The reprint count starts at 0.
    db.exec("INSERT INTO orderhead (orderid, orderdate, status, totalval, reprintcount) "
            "VALUES (?,?,?,?,0)",
            orderid, QDate(2026, 6, 1), status, money(total));
}

void addLine(Database& db, const QString& orderid, int line, const QString& code, int qty,
             const QString& price, const QString& status) {
    // The line value is price times quantity, e.g. "2.50" with qty 4 stores 10.00; the received
    // quantity starts at 0.
    const Money p = money(price);
    db.exec("INSERT INTO orderline (orderid, line, code, linedate, status, qty, price, lineval, "
            "recvqty) VALUES (?,?,?,?,?,?,?,?,0)",
            orderid, line, code, QDate(2026, 6, 1), status, qty, p, p * qty);
}

Money itemPrice(Database& db, const QString& code) {
    return moneyOf(db.scalar("SELECT price FROM items WHERE code = ?", code));
}
Money orderTotal(Database& db, const QString& orderid) {
    return moneyOf(db.scalar("SELECT totalval FROM orderhead WHERE orderid = ?", orderid));
}
Money linePrice(Database& db, const QString& orderid, int line) {
    return moneyOf(
        db.scalar("SELECT price FROM orderline WHERE orderid = ? AND line = ?", orderid, line));
}
Money lineValue(Database& db, const QString& orderid, int line) {
    return moneyOf(
        db.scalar("SELECT lineval FROM orderline WHERE orderid = ? AND line = ?", orderid, line));
}
// COALESCE makes an order without lines sum to 0 instead of NULL.
Money sumOfLines(Database& db, const QString& orderid) {
    return moneyOf(
        db.scalar("SELECT COALESCE(SUM(lineval), 0) FROM orderline WHERE orderid = ?", orderid));
}

QString headerStatus(Database& db, const QString& orderid) {
    return db.scalar("SELECT status FROM orderhead WHERE orderid = ?", orderid).toString();
}
// An empty separator gives one string of letters, such as "LLC".
QString lineStatuses(Database& db, const QString& orderid) {
    return lineValues(db, orderid, QStringLiteral("status"), QString());
}

QString lineValues(Database& db, const QString& orderid, const QString& expression,
                   const QString& separator) {
    QStringList values;
    // The expression goes into the SQL text itself and may be any expression over orderline; only
    // the order id is bound.
    Statement st = db.query(
        QStringLiteral("SELECT %1 FROM orderline WHERE orderid = ? ORDER BY line").arg(expression),
        orderid);
    while (st.next())
        values << st.text(0);
    return values.join(separator);
}

} // namespace orderrows
