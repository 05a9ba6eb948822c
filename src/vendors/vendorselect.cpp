#include "vendorselect.h"

#include "importline.h"
#include "miscmod.h"
#include "reprice.h"
#include "vendorstore.h"

#include <QDir>

namespace vendorselect {

int CountExpiredPrices(Database& vendconn, const QDate& today) {
    // Dates are ISO text, so "before today" is a text comparison with today's date alone; a
    // stored time of day on today's date sorts after it and is not expired.
    return vendconn
        .scalar(QStringLiteral("SELECT count(*) FROM items WHERE priceexp < ?"),
                dates::toIso(today))
        .toInt();
}

int ZeroExpiredPrices(Database& vendconn, const QDate& today) {
    Transaction tx(vendconn);
    vendconn.exec(QStringLiteral("UPDATE items SET price = 0, priceexp = ? WHERE priceexp < ?"),
                  dates::toIso(ExpiredPriceDate), dates::toIso(today));
    const int changed = vendconn.changes();
    tx.commit();
    return changed;
}

bool HasLiveOrder(Database& vendconn) {
    return vendconn.scalar(QStringLiteral("SELECT 1 FROM orderhead WHERE status = 'L'")).isValid();
}

namespace {

void zeroExpiredPrices(Session& session) {
    const QDate today = session.today();
    const int expired = CountExpiredPrices(session.vendconn, today);
    if (expired < 1)
        return;
    showMessage(QStringLiteral("There are ") + QString::number(expired) +
                    QStringLiteral(" items with expired prices, the item prices will be set to "
                                   "0.00"),
                QStringLiteral("Incorrect Item Prices"), MsgIcon::Information);
    WaitCursor wait;
    ZeroExpiredPrices(session.vendconn, today);
}

void refuse(Session& session, const QString& problem) {
    CloseVendor(session);
    showMessage(problem + QStringLiteral(", so no vendor has been selected."), appTitle(),
                MsgIcon::Critical);
}

} // namespace

Outcome SelectVendor(Session& session, const QString& code, const QString& name) {
    CloseVendor(session);
    const QString fileName = files::vendorFileName(code);
    const QString path = files::vendorDbPath(session.programDir, fileName);
    try {
        OpenVendorDb(session, fileName);
        if (!vendorstore::ReadDetails(session.vendconn)) {
            refuse(session, vendorstore::NoDetailsProblem(path));
            return Outcome::Failed;
        }
        session.vendorCode = code;
        session.vendorName = name;
        zeroExpiredPrices(session);
        UpdateOpenOrders(session);
        return HasLiveOrder(session.vendconn) ? Outcome::SelectedWithLiveOrder : Outcome::Selected;
    } catch (const DataError& e) {
        refuse(session, vendorstore::FileProblem(path, e));
        return Outcome::Failed;
    }
}

void CloseVendor(Session& session) {
    session.vendconn.close();
    session.vendorCode.clear();
    session.vendorName.clear();
}

} // namespace vendorselect
