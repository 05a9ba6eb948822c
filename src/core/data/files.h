#pragma once

#include "database.h"
#include "lockfile.h"
#include "schema.h"

#include <QString>

// Where the files lie and how they are keyed. Every file sits in the program's own directory.
namespace files {

inline constexpr const char* SystemPassword = "61705m3zpFYe8$tuwc2n";
inline constexpr const char* VendorPassword = "wqtwz81ne6";

inline constexpr const char* SystemDbName = "quorvex.mdb";
inline constexpr const char* LockFileName = "quorvex.ldb";
inline constexpr const char* ScratchName = "Quorvexcomp.mdb";

QString systemDbPath(const QString& programDir);
QString lockFilePath(const QString& programDir);
QString scratchPath(const QString& programDir);
// Code "ABC" gives "ABCvendor.mdb"; blanks around the code are dropped.
QString vendorFileName(const QString& code);
QString vendorDbPath(const QString& programDir, const QString& fileName);

// True when the directory holds an entry whose name is exactly `name`, compared with case, as a
// directory search would report it.
bool existsExactly(const QString& programDir, const QString& name);

// Whether another program has the system database open: its lock file names a live process. A
// lock left by a process that no longer runs on this host is stale and removed (in use only when
// it cannot be). owner, when given, learns whose lock it is.
bool databaseInUse(const QString& programDir, LockFile::Owner* owner = nullptr);

// Create a new, empty file with its tables. A file already there is refused with a DataError and
// left as it was; a creation that fails or is cut short part way leaves no file under the name.
void CreateSystemDb(const QString& programDir);
void CreateVendorDb(const QString& programDir, const QString& code);
// Removes a database file with the engine's journals beside it.
void removeDatabaseFile(const QString& path);

// Refuses, as damaged, a file that lacks a table or column of its kind, before anything is
// written to it.
Database::Check expectLayout(DbKind kind);
// Reads every page of the file and refuses it as damaged when one is; nothing is written.
void checkIntact(Database& db);

// Open a file of each kind with its password. The file is refused, unchanged, when it is empty,
// not a database, or lacks its tables; the system file also when a page of it is damaged.
void openSystemDb(Database& db, const QString& programDir);
void openVendorDb(Database& db, const QString& programDir, const QString& fileName);
// Read only, and the folder is left as found (Database::openUntouched): for Calvix and for a
// file no program has open.
void openSystemDbReadOnly(Database& db, const QString& programDir);
void openVendorDbReadOnly(Database& db, const QString& programDir, const QString& fileName);

} // namespace files
