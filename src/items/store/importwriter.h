#pragma once

#include "Databasemod.h"
#include "importfile.h"
#include "importline.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>

// A larger page cache, fewer copies from the log into the file and commits that do not wait for
// the disk, for the life of an import and the repricing after it. Nested guards leave the outermost
// one in charge.
class LargePageCache {
public:
    // Pages kept decrypted in memory meanwhile, in KiB.
    static constexpr int CacheKiB = 81920;

    explicit LargePageCache(Database& db);
    ~LargePageCache();
    LargePageCache(const LargePageCache&) = delete;
    LargePageCache& operator=(const LargePageCache&) = delete;

private:
    Database& db_;
    std::optional<qint64> oldCacheSize_;
    qint64 oldCheckpoint_ = 0;
    qint64 oldSynchronous_ = 0;
};

// Writes imported lines into the catalogue in batches: one commit per few thousand lines or
// per tenth of a second, whichever comes first, so a large file loads quickly and an
// interruption still leaves the catalogue as it was after some whole line of the file.
class ItemImportWriter {
public:
    explicit ItemImportWriter(Database& db);
    // An unfinished batch is rolled back.
    ~ItemImportWriter();
    ItemImportWriter(const ItemImportWriter&) = delete;
    ItemImportWriter& operator=(const ItemImportWriter&) = delete;

    // Overwrites the item with this code, or adds it when there is none.
    void write(const Item& item);
    // Commits the current batch when it is big or old enough.
    void commitIfDue();
    // Commits whatever is pending.
    void commit();

private:
    Database& db_;
    LargePageCache cache_;
    Statement lookup_;
    Statement updateAll_;
    Statement updateTerms_;
    Statement insert_;
    std::optional<Transaction> batch_;
    int pending_ = 0;
    QElapsedTimer age_;
};

struct ItemImportResult {
    enum class Outcome { Completed, IncorrectLine, ReadFailed, DatabaseFailed };
    Outcome outcome = Outcome::Completed;
    int lines = 0;   // lines read, including the one that stopped the import
    int expired = 0; // lines whose price had expired
    QString badLine; // the text of an incorrect line
    QString error;   // why reading or writing failed
};

// Imports every line of the file into the items of db, stopping at the first incorrect line
// with every line before it kept. progress is told the number of each line as it is read.
ItemImportResult ImportItemFile(Database& db, const QString& path, bool utf8, QDate today,
                                const std::function<void(int)>& progress = {});
