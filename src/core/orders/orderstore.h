#pragma once

#include "Databasemod.h"
#include "orderstatus.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// One orderhead row. Texts that were never saved read as empty; dates never written are invalid.
struct OrderHeader {
    QString orderid;
    QDate orderdate;
    QString name;
    QString reference;
    QString note1;
    QString note2;
    QChar status;
    Money totalval;
    QDate printdate;
    QDate reprintdate;
    int reprintcount = 0;
    QDate exportdate;
    QDate recvdate;
};

// The four order lists the order window browses, named by what the user picks an order for, and
// every order for the browser.
enum class OrderList {
    ToLoad,    // L, E, P, X, S
    ToPrint,   // E, P
    ToExport,  // P, X
    ToReceive, // X, S
    Every,     // every order, whatever its status, in order-number order
};

// Orders of the vendor database given (the current vendor's connection). Every function that
// writes more than one row does so in one transaction, or inside the caller's when one is open,
// and commits before it returns, so a change that has been shown has reached the disk.
namespace orderstore {

// Takes the next order number: the vendor code followed by the counter's digits (ABC1000000).
// The counter is advanced and committed before any header exists, so a number is never handed
// out twice, even when its order is later cancelled or never saved; numbers already used by an
// order are stepped over.
QString nextorder(Database& db, const QString& vendorCode);

enum class HeaderSave { New, Update };
// New: inserts the header of a fresh order (orderid, orderdate, status L, total 0.00, reprint
// count 0). Update: rewrites name, reference, the two notes and the total of an existing one.
void saveheader(Database& db, HeaderSave mode, const OrderHeader& header);

// The header, read now; nothing when there is no such order.
std::optional<OrderHeader> readheader(Database& db, const QString& orderid);

// Writes the header's status with the side fields of the letter: C sets the total to 0.00, E
// stores `total` (the total shown), P stamps printdate, X exportdate and R recvdate with `today`.
void setorderstatus(Database& db, const QString& orderid, QChar status, QDate today,
                    Money total = Money());
// Gives every line of the order that is not C the status; R first makes recvqty equal qty.
void setlinestatus(Database& db, const QString& orderid, QChar status);
// Both of the above as one unit: the header and its lines never disagree on disk.
void setstatus(Database& db, const QString& orderid, QChar status, QDate today,
               Money total = Money());

// The header's stored status, read afresh; a null QChar when there is no such order.
QChar getorderstatus(Database& db, const QString& orderid);

// The user leaves the order shown: an order still L becomes E with `total` stored and its lines
// E; any other status is left alone. Returns the status the order has afterwards.
QChar leaveorder(Database& db, const QString& orderid, Money total, QDate today);

// Cancels the order: header C with total 0.00, every line not yet C to C, quantities and line
// values kept. One transaction.
void cancelOrder(Database& db, const QString& orderid);

// Printing: a reprint (printdate already set) stamps reprintdate and counts one more reprint;
// then P with printdate today, lines P. One transaction.
void markPrinted(Database& db, const QString& orderid, QDate today);

// The first order left live (status L); nothing when there is none. Recovery asks
// recoverableLiveOrder (orderhold.h), which on a server leaves other workstations' alone.
std::optional<QString> firstLiveOrder(Database& db);

// The header statuses a list holds (none for Every, which holds them all).
QList<QChar> listStatuses(OrderList list);
// Opens the list's keys (orderid) on a Keyset at its first row, ordered by status letter and,
// within a letter, by when the order was made (Every by order number); read each row with
// HeaderRowSql.
void openSelection(Keyset& keys, Database& db, OrderList list);
// One header by orderid, for Keyset::current.
extern const char* const HeaderRowSql;
// The header of a HeaderRowSql statement that has been stepped onto a row.
OrderHeader headerFromRow(const Statement& row);

} // namespace orderstore
