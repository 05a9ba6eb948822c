#pragma once

class Session;

// Reprices the open orders of the current vendor and tells the user how many totals changed, or
// why none could be changed.
void UpdateOpenOrders(Session& session);
