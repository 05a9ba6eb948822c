#pragma once

#include "Databasemod.h"

// Rows written straight into a vendor file, for tests that need orders or items without
// driving the windows that normally make them.
namespace orderrows {

void addItem(Database& db, const QString& code, const QString& price,
             const QString& descr = QStringLiteral("Test item"));
void addOrder(Database& db, const QString& orderid, const QString& status, const QString& total);
void addLine(Database& db, const QString& orderid, int line, const QString& code, int qty,
             const QString& price, const QString& status = QStringLiteral("L"));

Money itemPrice(Database& db, const QString& code);
Money orderTotal(Database& db, const QString& orderid);
Money linePrice(Database& db, const QString& orderid, int line);
Money lineValue(Database& db, const QString& orderid, int line);
// Sum of an order's stored line values.
Money sumOfLines(Database& db, const QString& orderid);
// The header's status letter, and the lines' letters in line order ("LLC").
QString headerStatus(Database& db, const QString& orderid);
QString lineStatuses(Database& db, const QString& orderid);
// An expression over an order's lines ("recvqty"), in line order, joined by the separator.
QString lineValues(Database& db, const QString& orderid, const QString& expression,
                   const QString& separator);

} // namespace orderrows
