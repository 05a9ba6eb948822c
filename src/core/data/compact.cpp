#include "compact.h"

#include "cipherkeys.h"
#include "database.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {
void removeWithJournals(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    QFile::remove(path + "-journal");
}
} // namespace

CompactOutcome compactDatabase(const QString& dbPath, const QString& password,
                               const QString& scratchPath) {
    removeWithJournals(scratchPath);
    CompactOutcome outcome;
    try {
        if (!QFile::exists(dbPath))
            throw DataError(QStringLiteral("The database file %1 does not exist").arg(dbPath));
        // Opened below with the right to create, which would write a new database into it.
        if (QFileInfo(dbPath).size() == 0)
            throw DataError(QStringLiteral("The database file %1 is empty").arg(dbPath),
                            DataError::Cause::Empty);
        Database db;
        // Opened with the right to create files, which the attached copy inherits.
        db.open(dbPath, password, Database::Mode::Create);
        // Fold the write-ahead log in first so the copy sees every committed row.
        db.execScript("PRAGMA wal_checkpoint(TRUNCATE)");
        db.exec("ATTACH DATABASE ? AS compacted KEY ?", scratchPath, password);
        // An older file's small pages become the size of a new file's.
        db.execScript(
            QStringLiteral("PRAGMA compacted.cipher_page_size = %1").arg(cipherkeys::PageSize));
        db.scalar("SELECT sqlcipher_export('compacted')");
        db.execScript("DETACH DATABASE compacted");
        db.close();
        // The copy must open with the password before it may replace anything.
        Database check;
        check.open(scratchPath, password);
        check.execScript("PRAGMA journal_mode = DELETE");
        check.close();
    } catch (const DataError& e) {
        removeWithJournals(scratchPath);
        outcome.detail = e.text();
        return outcome;
    }
    if (!QFile::exists(scratchPath)) {
        outcome.detail = QStringLiteral("No compacted copy was written");
        return outcome;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(scratchPath.toStdWString()),
                            std::filesystem::path(dbPath.toStdWString()), ec);
    if (ec) {
        removeWithJournals(scratchPath);
        outcome.detail = QString::fromStdString(ec.message());
        return outcome;
    }
    // The old file's log belongs to the replaced contents; it was emptied by the checkpoint.
    QFile::remove(dbPath + "-wal");
    QFile::remove(dbPath + "-shm");
    outcome.completed = true;
    return outcome;
}
