#pragma once

#include <QString>
#include <span>

class Database;

// One column of the stored layout, in creation order. Type codes: "str" text limited to size
// characters, "int" 32-bit whole number, "cur" money in ten-thousandths, "dat" ISO date text.
struct ColumnDef {
    const char* table;
    const char* name;
    const char* type;
    int size;
    bool required;
    bool autoIncrement;
    bool primaryKey;
};

enum class DbKind { System, Vendor };

// The tables of each kind of file, in creation order, each with its columns in stored order.
std::span<const ColumnDef> schemaColumns(DbKind kind);

// The CREATE TABLE statements (and the speed-only indexes) for one kind of file.
QString schemaSql(DbKind kind);

// Adds the speed-only indexes a file made by an earlier version lacks (or an import set aside);
// quick when it has them. Joins a transaction already open.
void addMissingIndexes(Database& db, DbKind kind);

// Creates every table of the kind in an open, empty database, in one transaction.
void buildSchema(Database& db, DbKind kind);
