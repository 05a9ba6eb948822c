#pragma once

#include "Databasemod.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The order browser's reading of the system and vendor files. Every function only reads, and the
// browser opens each file read-only besides, so no fault here can change a file.
namespace browse {

// One entry per vendor of the system file, active and deactivated alike, in the order the
// vendors were added: code + " - " + name + " - " + status letter.
QStringList vendorEntries(Database& sysconn);

// The vendor code an entry of that list starts with, its name (which may hold " - " itself), and
// whether its status is "D".
QString codeOfEntry(const QString& entry);
QString nameOfEntry(const QString& entry);
bool entryDeactivated(const QString& entry);

// The vendor record's 16 shown fields, in the order of the window's boxes; a field with no value
// is an empty text. Nothing when the file holds no vendor record.
inline constexpr int VendorFieldCount = 16;
using VendorTexts = std::array<QString, VendorFieldCount>;
std::optional<VendorTexts> vendorTexts(Database& vendconn);

// The vendor's orders in order-number order, for browsing one at a time.
inline constexpr const char* OrderKeysSql = "SELECT orderid FROM orderhead ORDER BY orderid";

// The 13 header fields of one order as the boxes show them: dates as the user's dates (the order
// date short, the others long), the value with grouping and two decimals. Empty texts for an
// order that is not there.
inline constexpr int HeaderFieldCount = 13;
using HeaderTexts = std::array<QString, HeaderFieldCount>;
HeaderTexts headerTexts(Database& vendconn, const QString& orderid);

// One order line as the browser's grid shows it.
struct Line {
    int line = 0;
    QString code;
    QString descr; // the item's, or NoDescription when the catalogue has no such code
    int qty = 0;
    Money price;
    Money lineval;
    QDate linedate;
    int recvqty = 0;
    QDate recvdate; // dates::NothingReceived until a receipt is booked
    QChar status;
};
inline constexpr const char* NoDescription = "No Item Description Found";

// The lines of an order in the order they were written, each description looked up by its code.
std::vector<Line> lines(Database& vendconn, const QString& orderid);

// The texts of the grid's date and receipt columns.
QString lineDateText(const QDate& date);
QString receivedDateText(const QDate& date); // "NULL" while nothing has been received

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

} // namespace browse

namespace browse {

// Which of "|<", "<", "&Print Order", ">", ">|" are usable on order p of n ("1" for usable).
QString navigationMask(int position, int count);
// What the position line reads.
QString navigationText(int position, int count);

} // namespace browse
