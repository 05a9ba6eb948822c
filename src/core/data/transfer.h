#pragma once

#include "database.h"
#include "schema.h"

#include <QList>
#include <QString>
#include <functional>

// Copying databases between the two engines: the files to a server and a server back to files
// (quorvex-admin migrate and export). Every value is bound; the tables are named from the layout.
namespace transfer {

// One side of a copy: a database and the text naming its tables there, either empty (the
// connection's own tables) or a server's schema ("\"vendor_ob1\".").
struct Place {
    Database& db;
    QString prefix;
};

// What one table held after its copy: its rows and the total of each money column, as decimal
// text so that no total is ever cut to fit a number.
struct TableFigures {
    QString table;
    qint64 rows = 0;
    QStringList totals;
};

// The same figures read from one table as it stands.
TableFigures measure(const Place& at, DbKind kind, const QString& table);

// Copies one table into the empty table of the same layout at `to`, in row number order and
// keeping each row's number, then checks that both hold as many rows and the same money totals.
// A rule number's counter goes on from the last number the source handed out, so a rule removed
// before the copy never comes back under its old number. The caller holds the transactions;
// anything refused, and any difference found, raises a DataError naming the table. keepGoing is
// asked between pages of rows; once it answers false the copy stops with a DataError.
using KeepGoing = std::function<bool()>;
TableFigures copyTable(const Place& from, const Place& to, DbKind kind, const QString& table,
                       const KeepGoing& keepGoing = {});

// copyTable for every table of the kind, in the layout's order.
QList<TableFigures> copyTables(const Place& from, const Place& to, DbKind kind,
                               const KeepGoing& keepGoing = {});

// The kind's tables in the layout's order.
QStringList tablesOf(DbKind kind);

} // namespace transfer
