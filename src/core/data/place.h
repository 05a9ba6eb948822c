#pragma once

#include "compact.h"
#include "database.h"
#include "lockfile.h"
#include "schema.h"
#include "serverconf.h"

#include <QString>

// Where the databases live: files in the data folder, or a PostgreSQL server that a connection
// string names. Everything above the data layer opens, creates, names and removes databases
// through this, so it never needs to know which.
struct DataPlace {
    // The data folder: the files, their lock and scratch files, and server.conf.
    QString dir;
    // A libpq connection string; empty for files.
    QString connection;

    bool onServer() const { return !connection.isEmpty(); }
};

namespace place {

// How a database is opened. ReadOnly reads beside a writer of this program (a report over the
// open vendor); Untouched also leaves the files as found, nothing made beside them: for Calvix,
// and for a database no program has open. On a server both run in read-only transactions.
enum class Access { ReadWrite, ReadOnly, Untouched };

// The place server.conf in dir gives the program of that role: the server it names, or the files
// in dir when there is none. A server.conf that cannot be used raises its DataError.
DataPlace choose(const QString& dir, serverconf::Role role);

// Whether the system database exists to be opened. A server's is made by quorvex-admin and is
// checked when opened, so there it always counts as present.
bool systemPresent(const DataPlace& where);
// Creates an empty system database; refused with a DataError when one is there, and always on a
// server, which quorvex-admin sets up.
void createSystem(const DataPlace& where);

// Whether another program has the files open (their lock names a live process; a stale one is
// removed). A server serves every workstation at once: never.
bool inUse(const DataPlace& where, LockFile::Owner* owner = nullptr);
// Marks the files as in use, so that two programs never write them at once; true when marked.
// On a server there is nothing to mark, nothing is written and true comes back.
bool markInUse(const DataPlace& where, LockFile& lock);
// Where the in-use mark lies, for messages; empty on a server.
QString lockName(const DataPlace& where);
// Removes what a compaction cut short left behind (files only).
void clearLeftovers(const DataPlace& where);

// Opens the system database or a vendor's, refusing (with a DataError, nothing written) one that
// is missing, damaged, not ours, or on a server set up by a later Quorvex or not at all.
void openSystem(Database& db, const DataPlace& where, Access access = Access::ReadWrite);
void openVendor(Database& db, const DataPlace& where, const QString& code,
                Access access = Access::ReadWrite);

// Whether a vendor's database exists.
bool vendorPresent(const DataPlace& where, const QString& code, Database& sysconn);
// Makes a new vendor's empty database. On a server the schema is made in sysconn's transaction,
// so the vendor's row and its tables are kept or undone together; a file is made whole beside
// and put in place, refused when one is there.
void createVendor(const DataPlace& where, const QString& code, Database& sysconn);
// Removes what createVendor made once its vendor's row could not be kept. On a server the undone
// transaction took the schema with it.
void dropVendorAfterFailedAdd(const DataPlace& where, const QString& code);
// Removes a vendor's database outright: a file with its journals, a schema with its tables.
void removeVendor(const DataPlace& where, const QString& code, Database& sysconn);
// Whether a vendor's database is missing altogether (as opposed to unreadable), after opening
// it failed with error.
bool vendorMissing(const DataPlace& where, const QString& code, const DataError& error);

// The databases for messages: a file's path, or the schema and the server's host.
QString systemName(const DataPlace& where);
QString vendorName(const DataPlace& where, const QString& code);

// The upkeep behind the Maintenance menu. Files: db is closed and its file compacted into the
// scratch file and put back in one rename; db stays closed for the caller to open again,
// whatever happened. A server: its own vacuum and analyse of db's tables, db left open.
// vendorCode names the vendor whose database db is; empty for the system database.
CompactOutcome maintain(Database& db, const DataPlace& where, const QString& vendorCode);

} // namespace place
