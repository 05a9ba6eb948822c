/*
 * Reports whether recoverableLiveOrder finds a live order for this connection.
 */
#include "liveorder.h"

#include "Databasemod.h"
#include "orderhold.h"

bool HasLiveOrder(Database& vendconn) {
    return recoverableLiveOrder(vendconn).has_value();
}
