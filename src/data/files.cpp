#include "files.h"

#include "schema.h"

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
void createFile(const QString& path, const QString& password, DbKind kind) {
    if (QFileInfo::exists(path))
        throw DataError(QStringLiteral("The database file %1 already exists").arg(path));
    try {
        Database db;
        db.open(path, password, Database::Mode::Create);
        buildSchema(db, kind);
    } catch (const DataError&) {
        QFile::remove(path);
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        throw;
    }
}
} // namespace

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

void openSystemDb(Database& db, const QString& dir) {
    db.open(systemDbPath(dir), QString::fromLatin1(SystemPassword));
    commitDurably(db);
}

void openVendorDb(Database& db, const QString& dir, const QString& fileName) {
    db.open(vendorDbPath(dir, fileName), QString::fromLatin1(VendorPassword));
    commitDurably(db);
    try {
        addMissingIndexes(db, DbKind::Vendor);
    } catch (const DataError& e) {
        // The indexes only make work quicker; a file that cannot take one now works without it.
        qWarning("%s", qPrintable(e.text()));
    }
}

} // namespace files
