#pragma once

#include "Databasemod.h"
#include "orderstore.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The order browser's reading of the system and vendor files. Every function only reads, and the
// browser opens each file read-only besides, so no fault here can change a file. The orders
// themselves are read through an order desk opened for browsing.
namespace browse {

// One vendor of the system file, as the vendor list offers it.
struct VendorEntry {
    QString code;
    QString name;
    QString status; // "D" for a deactivated vendor
    bool deactivated() const { return status == QLatin1String("D"); }
    // What the list shows: code + " - " + name + " - " + status letter.
    QString text() const;
};

// Every vendor of the system file, active and deactivated alike, in the order they were added.
std::vector<VendorEntry> vendorEntries(Database& sysconn);

// The vendor record's 16 shown fields, in the order of the window's boxes; a field with no value
// is an empty text. Nothing when the file holds no vendor record.
inline constexpr int VendorFieldCount = 16;
using VendorTexts = std::array<QString, VendorFieldCount>;
std::optional<VendorTexts> vendorTexts(Database& vendconn);

// The 13 header fields of an order as the boxes show them: dates as the user's dates (the order
// date short, the others long), the value with grouping and two decimals. Empty texts for no
// order.
inline constexpr int HeaderFieldCount = 13;
using HeaderTexts = std::array<QString, HeaderFieldCount>;
HeaderTexts headerTexts(const OrderHeader& order);

// The three ways to find an order.
enum class FindKind { Number, Reference, Date };
struct FindList {
    const char* caption;
    const char* sql;
    bool twoColumns;
};
const FindList& findList(FindKind kind);
// The order number in an entry the find list handed back. An order number never holds a "-", so
// for two-column entries it is whatever follows the last one, even when the reference or date
// before it has a "-" of its own.
QString orderOfEntry(FindKind kind, const QString& entry);
// How an order date of the "by date" list reads: the user's short date.
QString findDateText(const QString& stored);

// What the position line reads on order p of n.
QString navigationText(int position, int count);

} // namespace browse
