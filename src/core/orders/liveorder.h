#pragma once

class Database;

// Whether an order was left in the live state (status L) that this workstation may recover: the
// program ended while it was being built, and selecting the vendor recovers it.
bool HasLiveOrder(Database& vendconn);
