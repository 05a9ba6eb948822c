/*
 * Sends each data operation either to the file functions, keyed by the data folder, or to the
 * server functions, keyed by the connection string, choosing by DataPlace::onServer. Lock files,
 * scratch files and file removal only happen for files. On a server those steps return their
 * neutral answer or go through the system connection passed in. A vendor's database is found from
 * its code: a file name built from it in the folder, or a schema named from it on the server.
 */
#include "place.h"

#include "files.h"
#include "server.h"

#include <QDir>
#include <QFileInfo>

namespace place {

namespace {

QString vendorPath(const DataPlace& where, const QString& code) {
    return files::vendorDbPath(where.dir, files::vendorFileName(code));
}

} // namespace

// Whether the result is on a server follows only from the connection serverconf gives; an empty
// one means the files in dir.
DataPlace choose(const QString& dir, serverconf::Role role) {
    return DataPlace{dir, serverconf::connectionFor(dir, role)};
}

bool systemPresent(const DataPlace& where) {
    return where.onServer() || files::existsExactly(where.dir, files::SystemDbName);
}

// On a server this always raises a DataError of cause MissingTable naming the host; for files the
// system database is made in dir.
void createSystem(const DataPlace& where) {
    if (where.onServer())
        throw DataError(QStringLiteral("The tables on %1 are made with quorvex-admin init")
                            .arg(serverconf::hostOf(where.connection)),
                        DataError::Cause::MissingTable, true);
    files::CreateSystemDb(where.dir);
}

bool inUse(const DataPlace& where, LockFile::Owner* owner) {
    return !where.onServer() && files::databaseInUse(where.dir, owner);
}

bool markInUse(const DataPlace& where, LockFile& lock) {
    // Checked in order: a server never writes a marker, and a lock already holding a marker is not
    // asked again, since acquire would first release what it holds.
    return where.onServer() || lock.held() || lock.acquire(files::lockFilePath(where.dir));
}

QString lockName(const DataPlace& where) {
    return where.onServer() ? QString() : QDir::toNativeSeparators(files::lockFilePath(where.dir));
}

void clearLeftovers(const DataPlace& where) {
    if (!where.onServer())
        files::removeDatabaseFile(files::scratchPath(where.dir));
}

// For files, ReadWrite and Untouched go through the files helpers, while ReadOnly opens the system
// file directly with its password and the expected layout. On a server only ReadWrite opens for
// writing.
void openSystem(Database& db, const DataPlace& where, Access access) {
    if (where.onServer())
        server::open(db, where.connection, QString::fromLatin1(server::SystemSchema),
                     access != Access::ReadWrite, server::expectSystemLayout());
    else if (access == Access::ReadWrite)
        files::openSystemDb(db, where.dir);
    else if (access == Access::ReadOnly)
        db.openReadOnly(files::systemDbPath(where.dir), QString::fromLatin1(files::SystemPassword),
                        files::expectLayout(DbKind::System));
    else
        files::openSystemDbReadOnly(db, where.dir);
}

void openVendor(Database& db, const DataPlace& where, const QString& code, Access access) {
    if (!where.onServer()) {
        const QString fileName = files::vendorFileName(code);
        if (access == Access::ReadWrite)
            files::openVendorDb(db, where.dir, fileName);
        else if (access == Access::ReadOnly)
            db.openReadOnly(vendorPath(where, code), QString::fromLatin1(files::VendorPassword),
                            files::expectLayout(DbKind::Vendor));
        else
            files::openVendorDbReadOnly(db, where.dir, fileName);
        return;
    }
    server::open(db, where.connection, server::vendorSchema(code), access != Access::ReadWrite,
                 server::expectVendorLayout());
    // Only a server vendor opened for writing gets missing indexes added; a DataError there is
    // logged and the open still succeeds.
    if (access != Access::ReadWrite)
        return;
    try {
        addMissingIndexes(db, DbKind::Vendor);
    } catch (const DataError& e) {
        // The indexes only make work quicker.
        qWarning("%s", qPrintable(e.text()));
    }
}

bool vendorPresent(const DataPlace& where, const QString& code, Database& sysconn) {
    // On a server the question goes through the system connection; for files only the file's
    // existence is checked.
    if (where.onServer())
        return server::vendorExists(sysconn, code);
    return QFileInfo::exists(vendorPath(where, code));
}

void createVendor(const DataPlace& where, const QString& code, Database& sysconn) {
    if (where.onServer())
        server::createVendor(sysconn, code);
    else
        files::CreateVendorDb(where.dir, code);
}

void dropVendorAfterFailedAdd(const DataPlace& where, const QString& code) {
    if (!where.onServer())
        files::removeDatabaseFile(vendorPath(where, code));
}

void removeVendor(const DataPlace& where, const QString& code, Database& sysconn) {
    if (where.onServer())
        server::dropVendor(sysconn, code);
    else
        files::removeDatabaseFile(vendorPath(where, code));
}

bool vendorMissing(const DataPlace& where, const QString& code, const DataError& error) {
    // On a server the failure's cause tells whether the schema is gone. For files only the path is
    // checked, so anything there that is not a regular file counts as missing.
    if (where.onServer())
        return error.cause() == DataError::Cause::MissingTable;
    return !QFileInfo(vendorPath(where, code)).isFile();
}

QString systemName(const DataPlace& where) {
    if (where.onServer())
        return QStringLiteral("the schema %1 on %2")
            .arg(QLatin1String(server::SystemSchema), serverconf::hostOf(where.connection));
    return QDir::toNativeSeparators(files::systemDbPath(where.dir));
}

QString vendorName(const DataPlace& where, const QString& code) {
    if (where.onServer())
        return QStringLiteral("the schema %1 on %2")
            .arg(server::vendorSchema(code), serverconf::hostOf(where.connection));
    return QDir::toNativeSeparators(vendorPath(where, code));
}

CompactOutcome maintain(Database& db, const DataPlace& where, const QString& vendorCode) {
    // An empty vendor code selects the system database on both sides.
    const bool vendor = !vendorCode.isEmpty();
    if (where.onServer()) {
        // A server's upkeep does not throw out of here: a DataError becomes a failed outcome
        // carrying its text, and success comes back with an empty text.
        try {
            server::maintain(db, vendor ? DbKind::Vendor : DbKind::System);
            return {true, {}};
        } catch (const DataError& e) {
            return {false, e.text()};
        }
    }
    // The file is closed before compaction rewrites it, and it stays closed on every path; the
    // scratch file used is the one clearLeftovers removes.
    db.close();
    const CompactOutcome outcome = vendor
                                       ? compactDatabase(vendorPath(where, vendorCode),
                                                         QString::fromLatin1(files::VendorPassword),
                                                         files::scratchPath(where.dir))
                                       : compactDatabase(files::systemDbPath(where.dir),
                                                         QString::fromLatin1(files::SystemPassword),
                                                         files::scratchPath(where.dir));
    return outcome;
}

} // namespace place
