#pragma once

#include "Databasemod.h"

#include <QDate>
#include <QString>
#include <optional>

// One row of a vendor's catalogue.
struct Item {
    QString code;
    QString descr;
    int packqty = 0;
    int defqty = 0;
    Money price;
    QDate priceexp;
};

// The fixed date given to a price that had already expired when it was imported, and to a price
// zeroed because it expired.
inline const QDate ExpiredPriceDate{2020, 3, 11};

// The catalogue of the vendor database given. Codes are compared exactly as stored (capitals).
namespace itemstore {

// The browse order of the item window: by code, so a row is always found in the same place.
inline constexpr const char* BrowseKeysSql = "SELECT code FROM items ORDER BY code";
inline constexpr const char* RowSql =
    "SELECT code, descr, packqty, defqty, price, priceexp FROM items WHERE code = ?";

bool HasItems(Database& db);
bool Exists(Database& db, const QString& code);
std::optional<Item> Read(Database& db, const QString& code);
// The row of a RowSql statement that has been stepped onto a row.
Item FromRow(const Statement& row);

// Adds the item; false (nothing written) when its code is already there.
bool Add(Database& db, const Item& item);
// Rewrites everything but the code of the item with this code; false when there is none.
bool Update(Database& db, const Item& item);

// The first item in browse order with exactly this description.
std::optional<QString> CodeOfDescription(Database& db, const QString& descr);

// Items whose price expired before this day (a price expiring today still holds).
int CountExpiredPrices(Database& db, const QDate& today);
// Sets those items' price to 0.00 and their expiry to ExpiredPriceDate, so they are found again
// at every selection until a new price is entered. Returns how many it rewrote: items already
// holding 0.00 and that date are left as they are.
int ZeroExpiredPrices(Database& db, const QDate& today);

} // namespace itemstore

// Numbers as the user types them. "Numeric" takes a sign, grouping separators and one decimal
// symbol of the locale (or a plain "."); surrounding blanks are ignored.
bool IsNumeric(const QString& text, const QLocale& locale = QLocale());
// A count typed into a box: numeric, whole and from 0 to max. Nothing for anything else.
std::optional<int> ParseCount(const QString& text, int max, const QLocale& locale = QLocale());
