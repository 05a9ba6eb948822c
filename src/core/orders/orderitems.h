#pragma once

#include "barcoderules.h"
#include "itemstore.h"

#include <QString>
#include <optional>

// The catalogue as line entry sees it: items found by key, one at a time, never the whole list.
namespace orderitems {

// The result of the code box's Enter.
struct ItemLookup {
    // What the code box shows afterwards: the item's code, the last reduction the rules made, or
    // the code as typed.
    QString code;
    std::optional<Item> item; // the item found, if any
};

// Looks the (already upper-cased) code up, then lets the active rules reduce it one after
// another until a reduced code names an item.
ItemLookup lookupitem(Database& db, const BarcodeRules& rules, const QString& code);

// The first item, in code order, whose description is exactly `descr`.
std::optional<Item> findByDescription(Database& db, const QString& descr);

// The expiry an unknown item's price is given (31 December 2010, long past).
inline const QDate UnknownExpiry = QDate(2010, 12, 31);

// Adds an item entered on the spot with default quantity 1 and the past expiry. Nothing when an
// item with that code already exists (it is left as it was).
std::optional<Item> saveunknown(Database& db, const QString& code, const QString& descr,
                                Money price, int packqty);

} // namespace orderitems
