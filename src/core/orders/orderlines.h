#pragma once

#include "Databasemod.h"

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// One orderline row as the grids show it.
struct LineRow {
    int line = 0;
    QString code;
    QString descr; // the item's, or "No Item Found!" when the catalogue has no such code
    bool itemFound = false;
    int qty = 0; // ordered, or still outstanding (qty - recvqty) when loaded for receiving
    Money price;
    int packqty = 1; // the item's, or 1 without an item
    QChar status;
    Money lineval;
    int recvqty = 0;
    QDate linedate;
    QDate recvdate;   // dates::NothingReceived until a receipt is booked
    qint64 rowid = 0; // the order the lines were written in
};

// The lines of an order: numbering, the four ways a line changes with the total, and reading
// them back for the grid.
namespace orderlines {

// The grid has a row for each of lines 1 to 999; a line numbered above that could not be shown.
inline constexpr int MaxLine = 999;
// What the description column shows for a line whose code is not in the catalogue.
inline constexpr const char* NoItemText = "No Item Found!";

// The lines in line order (rows of one number in the order written), each with its item's
// description and pack quantity (one read, no catalogue scan). With `receiving` the quantity is
// what is still outstanding.
std::vector<LineRow> loadlines(Database& db, const QString& orderid, bool receiving = false);

// The number the next new line takes: one after the last line, 1 for an order without lines.
int nextline(Database& db, const QString& orderid);

// A number typed as a quantity, by the one rule ordering and receiving share: digits with a sign,
// the locale's grouping and one decimal symbol (IsNumeric); "1e0" is no number. Nothing for
// anything else.
std::optional<Money> typedQuantity(const QString& text, const QLocale& locale = QLocale());

// A quantity typed into the quantity box: a whole number from 0 to 99999. "2.5", "1e3", "-1" and
// anything not a number give nothing.
std::optional<int> parseQuantity(const QString& text);

// What an accepted quantity did to the order.
struct LineChange {
    enum class Kind {
        Added,     // a new line
        Increased, // the same item again: quantities added, line back to L
        Changed,   // a picked line given a new quantity, back to L
        Removed,   // a picked line given 0: C with value 0.00
        OrderFull, // a new line would be number 1000: nothing was written
    };
    Kind kind = Kind::Added;
    LineRow line; // the line as stored now (descr and packqty are left to the caller)
    Money total;  // the order's total afterwards, as stored in its header
};

// The quantity step of line entry for the item `code` at unit `price` (rounded to the penny, as
// the price box shows it). `picked` says the line was picked from the grid. The first line of
// the order with that code changes; without one a line is added with the next number. The line
// and the header's new total are written in one transaction.
LineChange addline(Database& db, const QString& orderid, const QString& code, int qty, Money price,
                   bool picked, QDate today);

// Receiving.

// Ordered and received quantities over the lines that are not C.
struct ReceiptTotals {
    qint64 ordered = 0;
    qint64 received = 0;
    bool complete() const { return ordered == received; }
};
ReceiptTotals receiptTotals(Database& db, const QString& orderid);

// Receiving starts (or goes on): an X order's lines not C become S; the header becomes S. An
// order with nothing outstanding is closed in the same transaction, as closeReceived() does.
void startReceiving(Database& db, const QString& orderid, QDate today);

// Books `qty` against the first line with this code that still has something to come (the
// first line with it when none has): recvqty grows, recvdate becomes today and the line turns R
// once recvqty reaches qty. Refused (nothing, no change) unless qty is above 0 and at most what
// is outstanding. Returns the line with its outstanding quantity as qty. The
// receipt that leaves nothing outstanding closes the order in the same transaction, as
// closeReceived() does, so no order is left part received with everything in.
std::optional<LineRow> receiveLine(Database& db, const QString& orderid, const QString& code,
                                   int qty, QDate today);

// Closes a received order: header R with recvdate today, every line not C R with recvqty = qty;
// header and lines in one transaction.
void closeReceived(Database& db, const QString& orderid, QDate today);

} // namespace orderlines
