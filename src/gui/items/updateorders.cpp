/*
 * Reprices the vendor's open orders under a wait cursor and reports the result in one message. The
 * message gives the count of changed totals, then one line for each order skipped because another
 * holds it. With no change and nothing skipped, no message is shown.
 */
#include "updateorders.h"

#include "miscmod.h"
#include "reprice.h"

void UpdateOpenOrders(Session& session) {
    const QString title = QStringLiteral("Orders update");
    int changed = 0;
    std::vector<HeldOrder> skipped;
    try {
        WaitCursor wait;
        changed = RepriceOpenOrders(session.vendconn, &skipped);
    } catch (const DataError& e) {
        // Nothing was changed: the repricing is one transaction.
        showMessage(QStringLiteral("The order values could not be updated: ") + e.text(), title,
                    MsgIcon::Critical);
        // A failure shows only the database's text, with no counts.
        return;
    }
    QStringList said;
    if (changed == 1)
        said << QStringLiteral("1 order value has been updated");
    else if (changed > 1)
        said << QString::number(changed) + QStringLiteral(" order values have been updated");
    for (const HeldOrder& order : skipped)
        said << OrderHold::refusal(order.orderid, order.holder) +
                    QStringLiteral(" Its prices have not been updated.");
    if (!said.isEmpty())
        showMessage(said.join(QLatin1Char('\n')), title, MsgIcon::Information);
}
