#pragma once

#include <QDate>
#include <QString>

class Database;
class Session;

// What happens to a vendor's database each time the vendor is selected.
namespace vendorselect {

// Items whose price expired before this day (a price expiring today still holds).
int CountExpiredPrices(Database& vendconn, const QDate& today);
// Sets those items' price to 0.00 and their expiry to the fixed past day an expired import gets
// (11 March 2020), so they are found again at every selection until a new price is entered.
// Returns how many changed.
int ZeroExpiredPrices(Database& vendconn, const QDate& today);

// Whether an order was left in the live state (status L).
bool HasLiveOrder(Database& vendconn);

enum class Outcome { Failed, Selected, SelectedWithLiveOrder };

// Makes the vendor current: opens its database on vendconn (closing any other first), zeroes
// expired prices with the user told how many, reprices the open orders and looks for a live
// order. A vendor whose file is missing, unreadable or without its detail record is not
// selected: the user is told which file, and no vendor is current afterwards.
Outcome SelectVendor(Session& session, const QString& code, const QString& name);

// Leaves no vendor current, with vendconn closed.
void CloseVendor(Session& session);

} // namespace vendorselect
