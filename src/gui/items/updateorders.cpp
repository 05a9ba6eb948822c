#include "updateorders.h"

#include "miscmod.h"
#include "reprice.h"

void UpdateOpenOrders(Session& session) {
    const QString title = QStringLiteral("Orders update");
    int changed = 0;
    try {
        WaitCursor wait;
        changed = RepriceOpenOrders(session.vendconn);
    } catch (const DataError& e) {
        // Nothing was changed: the repricing is one transaction.
        showMessage(QStringLiteral("The order values could not be updated: ") + e.text(), title,
                    MsgIcon::Critical);
        return;
    }
    if (changed == 1)
        showMessage(QStringLiteral("1 order value has been updated"), title, MsgIcon::Information);
    else if (changed > 1)
        showMessage(QString::number(changed) + QStringLiteral(" order values have been updated"),
                    title, MsgIcon::Information);
}
