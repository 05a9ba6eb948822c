#pragma once

#include "schema.h"

#include <QString>

// The tables of one kind of database on a server, in the named schema (the connection's own
// when empty): the same columns, sizes, keys and checks as in a file, each table with its row
// numbers in a column "rowid" after the layout's, as a file numbers its rows unasked.
QString serverSchemaSql(DbKind kind, const QString& schema);
