#include "files.h"

#include "engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace files {

QString systemDbPath(const QString& dir) {
    return QDir(dir).filePath(SystemDbName);
}
QString lockFilePath(const QString& dir) {
    return QDir(dir).filePath(LockFileName);
}
QString scratchPath(const QString& dir) {
    return QDir(dir).filePath(ScratchName);
}
QString vendorFileName(const QString& code) {
    return code.trimmed() + QStringLiteral("vendor.mdb");
}
QString vendorDbPath(const QString& dir, const QString& fileName) {
    return QDir(dir).filePath(fileName);
}

bool existsExactly(const QString& dir, const QString& name) {
    const QStringList found =
        QDir(dir).entryList({name}, QDir::Files | QDir::Hidden | QDir::System);
    return found.contains(name, Qt::CaseSensitive);
}

bool databaseInUse(const QString& dir, LockFile::Owner* owner) {
    if (!existsExactly(dir, LockFileName))
        return false;
    const QString lockPath = lockFilePath(dir);
    LockFile::Owner found;
    const LockFile::State state = LockFile::inspect(lockPath, &found);
    if (owner)
        *owner = found;
    switch (state) {
    case LockFile::State::Absent:
        return false;
    case LockFile::State::Stale:
        qInfo("Removing the stale lock of process %lld", found.pid);
        return !QFile::remove(lockPath);
    case LockFile::State::Live:
        return true;
    }
    return true;
}

namespace {
void removeWithJournals(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The file is made whole under a name of its own and only then given its real name, so a creation
// cut short (a crash, a full disk) never leaves a half-made file under the name that counts.
void createFile(const QString& path, const QString& password, DbKind kind) {
    if (QFileInfo::exists(path))
        throw DataError(QStringLiteral("The database file %1 already exists").arg(path));
    const QString making = path + QStringLiteral(".new");
    removeWithJournals(making);
    try {
        Database db;
        db.open(making, password, Database::Mode::Create);
        buildSchema(db, kind);
        db.close();
    } catch (const DataError&) {
        removeWithJournals(making);
        throw;
    }
    if (!QFile::rename(making, path)) {
        removeWithJournals(making);
        throw DataError(QStringLiteral("The database file %1 could not be put in place").arg(path));
    }
}
} // namespace

void removeDatabaseFile(const QString& path) {
    removeWithJournals(path);
}

void CreateSystemDb(const QString& dir) {
    createFile(systemDbPath(dir), QString::fromLatin1(SystemPassword), DbKind::System);
}

void CreateVendorDb(const QString& dir, const QString& code) {
    createFile(vendorDbPath(dir, vendorFileName(code)), QString::fromLatin1(VendorPassword),
               DbKind::Vendor);
}

namespace {
// A commit waits until the log is on the disk, so a line or status the user has seen survives a
// power cut as well as a crash. The item import lowers this while it runs.
void commitDurably(Database& db) {
    db.execScript(QStringLiteral("PRAGMA synchronous = FULL"));
}
} // namespace

Database::Check expectLayout(DbKind kind) {
    return [kind](Database& db) {
        QString table;
        QStringList present;
        for (const ColumnDef& column : schemaColumns(kind)) {
            if (table != QLatin1String(column.table)) {
                table = QString::fromLatin1(column.table);
                present = db.engine().columnsOf(table);
            }
            if (!present.contains(QLatin1String(column.name), Qt::CaseInsensitive))
                throw DataError(QStringLiteral("%1 cannot be read: it has no column %2.%3")
                                    .arg(db.path(), table, QLatin1String(column.name)),
                                DataError::Cause::Damaged);
        }
    };
}

void checkIntact(Database& db) {
    db.engine().checkIntact();
}

namespace {
// The system file is small and read at every start, so it is read through at once: a damaged
// page then stops the start instead of a later window.
Database::Check expectIntactSystem() {
    return [](Database& db) {
        expectLayout(DbKind::System)(db);
        checkIntact(db);
    };
}
} // namespace

void openSystemDb(Database& db, const QString& dir) {
    db.open(systemDbPath(dir), QString::fromLatin1(SystemPassword), Database::Mode::OpenExisting,
            expectIntactSystem());
    commitDurably(db);
}

void openVendorDb(Database& db, const QString& dir, const QString& fileName) {
    db.open(vendorDbPath(dir, fileName), QString::fromLatin1(VendorPassword),
            Database::Mode::OpenExisting, expectLayout(DbKind::Vendor));
    commitDurably(db);
    try {
        addMissingIndexes(db, DbKind::Vendor);
    } catch (const DataError& e) {
        // The indexes only make work quicker; a file that cannot take one now works without it.
        qWarning("%s", qPrintable(e.text()));
    }
}

void openSystemDbReadOnly(Database& db, const QString& dir) {
    db.openUntouched(systemDbPath(dir), QString::fromLatin1(SystemPassword), expectIntactSystem());
}

void openVendorDbReadOnly(Database& db, const QString& dir, const QString& fileName) {
    db.openUntouched(vendorDbPath(dir, fileName), QString::fromLatin1(VendorPassword),
                     expectLayout(DbKind::Vendor));
}

} // namespace files
