#include "reprice.h"

#include "miscmod.h"

#include <optional>

namespace {

// Money is stored as ten-thousandths; these round a stored amount to whole pennies, half away
// from zero, in SQL so the whole repricing stays a few set-based statements.
QString pennies(const QString& column) {
    return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + 50) / 100 * 100 "
                          "ELSE -((50 - %1) / 100 * 100) END)")
        .arg(column);
}

const QString OpenStatusA = QStringLiteral("L");
const QString OpenStatusB = QStringLiteral("E");

} // namespace

int RepriceOpenOrders(Database& vendconn) {
    // The caller may already hold a transaction (a larger unit of work); otherwise the two
    // statements run as one, so lines and totals never disagree on disk.
    std::optional<Transaction> tx;
    if (!vendconn.inTransaction())
        tx.emplace(vendconn);

    vendconn.exec(
        QStringLiteral(
            "UPDATE orderline SET "
            "price = (SELECT i.price FROM items i WHERE i.code = orderline.code), "
            "lineval = (SELECT i.price FROM items i WHERE i.code = orderline.code) * qty "
            "WHERE orderid IN (SELECT orderid FROM orderhead WHERE status IN (?1, ?2)) "
            "AND EXISTS (SELECT 1 FROM items i WHERE i.code = orderline.code AND %1 <> %2)")
            .arg(pennies(QStringLiteral("i.price")), pennies(QStringLiteral("orderline.price"))),
        OpenStatusA, OpenStatusB);

    const QString newTotal =
        pennies(QStringLiteral("(SELECT COALESCE(SUM(l.lineval), 0) FROM orderline l "
                               "WHERE l.orderid = orderhead.orderid)"));
    vendconn.exec(QStringLiteral("UPDATE orderhead SET totalval = %1 "
                                 "WHERE status IN (?1, ?2) AND totalval IS NOT %1")
                      .arg(newTotal),
                  OpenStatusA, OpenStatusB);
    const int changed = vendconn.changes();

    if (tx)
        tx->commit();
    return changed;
}

void UpdateOpenOrders(Session& session) {
    int changed = 0;
    {
        WaitCursor wait;
        changed = RepriceOpenOrders(session.vendconn);
    }
    if (changed == 1)
        showMessage(QStringLiteral("1 order value has been updated"),
                    QStringLiteral("Orders update"), MsgIcon::Information);
    else if (changed > 1)
        showMessage(QString::number(changed) + QStringLiteral(" order values have been updated"),
                    QStringLiteral("Orders update"), MsgIcon::Information);
}
