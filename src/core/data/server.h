#pragma once

#include "database.h"
#include "schema.h"

#include <QString>

// The layout on a PostgreSQL server: one database, the system tables in schema "quorvex", each
// vendor's five tables in a schema of its own named from its code ("vendor_ob1"). Quorvex works
// as role quorvex_user, which owns them all; Calvix as calvix_reader, which may only read them.
namespace server {

inline constexpr const char* SystemSchema = "quorvex";
inline constexpr const char* UserRole = "quorvex_user";
inline constexpr const char* ReaderRole = "calvix_reader";
// Raised whenever the layout on a server changes; a program refuses a server of a later one.
inline constexpr int LayoutVersion = 1;

// "vendor_" and the code in small letters. A code that is not one of ours raises a DataError.
QString vendorSchema(const QString& code);

// Connects to a server with a libpq connection string and works in one schema of it (its tables
// are named without the schema; an empty schema keeps the connection's own search path). A server
// that cannot be reached, a refused password or a refusal of check raise a DataError naming the
// server and the cause, and leave db closed. readOnly runs everything in read-only transactions.
void open(Database& db, const QString& connection, const QString& schema, bool readOnly,
          const Database::Check& check = {});

// Sets up a server's database from a superuser's connection to it, in one transaction: the two
// roles (made when the server has none of that name yet, without a password: give them one, or
// another way in, as the site's rules say), their rights, and the system schema with its tables.
// A database that already holds the system schema is refused and left as it was.
void initialise(Database& superuser);

// Whether the connection's database holds the system schema.
bool isInitialised(Database& db);

// Refuses, with a DataError saying why, a server without the system schema, one made by a later
// Quorvex, or one whose system tables lack a column.
Database::Check expectSystemLayout();
Database::Check expectVendorLayout();

// Whether a vendor's schema exists.
bool vendorExists(Database& db, const QString& code);
// Makes a vendor's schema with its five tables, in the connection's transaction, so that the
// vendor's row and its tables are kept or undone together.
void createVendor(Database& db, const QString& code);
// Removes a vendor's schema with everything in it.
void dropVendor(Database& db, const QString& code);

// The server's own upkeep of the connection's tables: room of removed rows reclaimed and the
// planner's figures brought up to date. Runs outside any transaction.
void maintain(Database& db, DbKind kind);

} // namespace server
