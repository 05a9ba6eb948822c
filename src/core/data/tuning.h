#pragma once

#include "database.h"

#include <optional>

// Settings of the file engine for a while, put back afterwards. A server tunes itself: on one
// these change nothing.

// A larger page cache, fewer copies from the log into the file, commits that do not wait for the
// disk and temporary storage in memory, for the life of an import and the repricing after it.
// Nested guards leave the outermost one in charge.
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
    qint64 oldTempStore_ = 0;
};

// Keeps working tables in memory (they hold prices, which have no business in temporary files)
// and puts the connection's setting back afterwards.
class MemoryTempStore {
public:
    explicit MemoryTempStore(Database& db);
    ~MemoryTempStore();
    MemoryTempStore(const MemoryTempStore&) = delete;
    MemoryTempStore& operator=(const MemoryTempStore&) = delete;

private:
    Database& db_;
    int old_ = -1;
};
