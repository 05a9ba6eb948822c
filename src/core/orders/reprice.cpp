#include "reprice.h"

#include "Databasemod.h"
#include "orderstatus.h"
#include "orderstore.h"
#include "tuning.h"
#include "writeunit.h"

namespace {

// Money is stored as ten-thousandths; these round a stored amount to whole pennies, half away
// from zero, in SQL so the whole repricing stays a few set-based statements. A sum is a whole
// number in a file but a decimal on a server, whose division would then keep the fraction.
QString pennies(const QString& column) {
    return QStringLiteral("(CASE WHEN %1 >= 0 THEN (CAST(%1 AS BIGINT) + 50) / 100 * 100 "
                          "ELSE -((50 - CAST(%1 AS BIGINT)) / 100 * 100) END)")
        .arg(column);
}

} // namespace

int RepriceOpenOrders(Database& vendconn, std::vector<HeldOrder>* skipped) {
    // The orders repriced are those not yet printed or sent.
    using namespace orderstatus;
    MemoryTempStore memory(vendconn);
    // Lines and totals never disagree on disk, inside a caller's larger unit of work or alone.
    WriteUnit unit(vendconn);

    // The open lines, in code order: the catalogue is then read page after page instead of
    // jumping about a large file once per line.
    vendconn.execScript(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS reprice_lines (code TEXT, line INTEGER, price INTEGER, "
        "PRIMARY KEY (code, line)) WITHOUT ROWID;"
        "CREATE TEMP TABLE IF NOT EXISTS reprice_prices (line INTEGER PRIMARY KEY, "
        "price INTEGER);"
        "CREATE TEMP TABLE IF NOT EXISTS reprice_skip (orderid TEXT PRIMARY KEY);"
        "DELETE FROM reprice_lines; DELETE FROM reprice_prices; DELETE FROM reprice_skip;"));
    // Another workstation's order is its own to change; its prices follow when it is next
    // repriced.
    // Only an order whose prices would have changed is worth telling of.
    const QString stale =
        QStringLiteral("SELECT 1 FROM orderline l JOIN items i ON i.code = l.code "
                       "WHERE l.orderid = ?1 AND %1 <> %2 LIMIT 1")
            .arg(pennies(QStringLiteral("i.price")), pennies(QStringLiteral("l.price")));
    std::vector<HeldOrder> held;
    for (HeldOrder& order : ordersHeldElsewhere(vendconn)) {
        const QChar status = orderstore::getorderstatus(vendconn, order.orderid);
        if (status != Live && status != Entered)
            continue;
        vendconn.exec(QStringLiteral("INSERT INTO reprice_skip VALUES (?)"), order.orderid);
        if (vendconn.scalar(stale, order.orderid).isValid())
            held.push_back(std::move(order));
    }
    vendconn.exec(QStringLiteral("INSERT INTO reprice_lines SELECT code, rowid, price "
                                 "FROM orderline WHERE orderid IN "
                                 "(SELECT orderid FROM orderhead WHERE status IN (?1, ?2)) "
                                 "AND orderid NOT IN (SELECT orderid FROM reprice_skip)"),
                  letterText(Live), letterText(Entered));
    // Lines whose item's price differs at two decimals; lines without an item keep theirs.
    vendconn.execScript(
        QStringLiteral("INSERT INTO reprice_prices SELECT t.line, i.price "
                       "FROM reprice_lines t JOIN items i ON i.code = t.code "
                       "WHERE %1 <> %2")
            .arg(pennies(QStringLiteral("i.price")), pennies(QStringLiteral("t.price"))));
    vendconn.execScript(QStringLiteral(
        "UPDATE orderline SET (price, lineval) = (SELECT p.price, p.price * orderline.qty "
        "FROM reprice_prices p WHERE p.line = orderline.rowid) "
        "WHERE rowid IN (SELECT line FROM reprice_prices)"));

    const QString newTotal =
        pennies(QStringLiteral("(SELECT COALESCE(SUM(l.lineval), 0) FROM orderline l "
                               "WHERE l.orderid = orderhead.orderid)"));
    vendconn.exec(QStringLiteral("UPDATE orderhead SET totalval = %1 "
                                 "WHERE status IN (?1, ?2) AND totalval <> %1 "
                                 "AND orderid NOT IN (SELECT orderid FROM reprice_skip)")
                      .arg(newTotal),
                  letterText(Live), letterText(Entered));
    const int changed = vendconn.changes();
    vendconn.execScript(QStringLiteral(
        "DROP TABLE reprice_lines; DROP TABLE reprice_prices; DROP TABLE reprice_skip;"));

    unit.commit();
    if (skipped)
        *skipped = std::move(held);
    return changed;
}
