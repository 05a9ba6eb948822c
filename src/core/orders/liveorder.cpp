#include "liveorder.h"

#include "Databasemod.h"
#include "orderstatus.h"

bool HasLiveOrder(Database& vendconn) {
    return vendconn
        .scalar(QStringLiteral("SELECT 1 FROM orderhead WHERE status = ? LIMIT 1"),
                letterText(orderstatus::Live))
        .isValid();
}
