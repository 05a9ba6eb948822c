#pragma once

#include "orderhold.h"

#include <vector>

class Database;

// Orders still being built (status L or E) take the catalogue's current prices: each line whose
// item's price differs from its own at two decimals takes the item's price and value, and the
// order total becomes the sum of its lines rounded to the penny. Lines whose code is not in the
// catalogue keep their price. Returns how many orders' stored totals changed. On a server an order
// another workstation has open is left as it is, and named in `skipped` when its prices would
// have changed.
int RepriceOpenOrders(Database& vendconn, std::vector<HeldOrder>* skipped = nullptr);
