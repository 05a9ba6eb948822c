#include "tuning.h"

namespace {
// Pages the log may hold before they are copied into the file. Each batch of an import rewrites
// pages all over the catalogue; copying them after every batch would write most of them many
// times.
constexpr int ImportCheckpointPages = 16384;
} // namespace

LargePageCache::LargePageCache(Database& db) : db_(db) {
    if (db_.onServer())
        return;
    try {
        const qint64 current = db_.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        // A negative size is in KiB, a positive one in pages; an outer guard may already be
        // active.
        if (current < 0 && -current >= CacheKiB)
            return;
        const qint64 checkpoint =
            db_.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toLongLong();
        const qint64 synchronous = db_.scalar(QStringLiteral("PRAGMA synchronous")).toLongLong();
        const qint64 tempStore = db_.scalar(QStringLiteral("PRAGMA temp_store")).toLongLong();
        // Put back whatever of the settings below takes, should one of them be refused.
        oldCacheSize_ = current;
        oldCheckpoint_ = checkpoint;
        oldSynchronous_ = synchronous;
        oldTempStore_ = tempStore;
        // An import lost to a power cut is read again from the file; waiting for the disk
        // would only slow it. Sorting for an index made afresh spills what does not fit into
        // temporary files, which are not encrypted: in memory they leave nothing on the disk.
        db_.execScript(QStringLiteral("PRAGMA cache_size = -%1; PRAGMA wal_autocheckpoint = %2; "
                                      "PRAGMA synchronous = NORMAL; PRAGMA temp_store = MEMORY")
                           .arg(CacheKiB)
                           .arg(ImportCheckpointPages));
    } catch (const DataError&) {
        // Only slower without it; the import itself reports what the database refuses.
    }
}

LargePageCache::~LargePageCache() {
    if (!oldCacheSize_)
        return;
    try {
        db_.execScript(QStringLiteral("PRAGMA cache_size = %1; PRAGMA wal_autocheckpoint = %2; "
                                      "PRAGMA synchronous = %3; PRAGMA temp_store = %4")
                           .arg(*oldCacheSize_)
                           .arg(oldCheckpoint_)
                           .arg(oldSynchronous_)
                           .arg(oldTempStore_));
    } catch (const DataError&) {
        // Only the tuning is lost; the connection works as before.
    }
}

MemoryTempStore::MemoryTempStore(Database& db) : db_(db) {
    // The setting cannot change inside a transaction; the default then serves.
    if (db_.onServer() || db_.inTransaction())
        return;
    old_ = db_.scalar(QStringLiteral("PRAGMA temp_store")).toInt();
    db_.execScript(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

MemoryTempStore::~MemoryTempStore() {
    if (old_ < 0)
        return;
    try {
        db_.execScript(QStringLiteral("PRAGMA temp_store = %1").arg(old_));
    } catch (const DataError&) {
    }
}
