#include "untouchedvfs.h"

#include <cstring>
#include <mutex>
#include <sqlcipher/sqlite3.h>

namespace {

sqlite3_vfs* base = nullptr;

// Our file: the engine's own file object follows it in the same allocation.
struct Untouched {
    sqlite3_file file;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<Untouched*>(f)->real;
}

// A scratch file of the engine's (sorting, temporary tables) lives elsewhere and is passed on
// whole; the database and its log are read and nothing more.
int fileClose(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int scratchWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int fileWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int scratchTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
int scratchSync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSync(sqlite3_file*, int) {
    return SQLITE_OK;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int scratchLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int scratchUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int scratchCheckReserved(sqlite3_file* f, int* reserved) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), reserved);
}
// No other program writes the folder meanwhile, so no lock is needed; taking none keeps the
// engine from asking for the exclusive one a read-only file cannot give.
int fileLock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int fileUnlock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int fileCheckReserved(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// Exclusive locking mode keeps the log's index in memory, so no shared memory is ever asked
// for; should it be, it is refused rather than made beside the file.
int fileShmMap(sqlite3_file*, int, int, int, void volatile** page) {
    *page = nullptr;
    return SQLITE_READONLY;
}
int fileShmLock(sqlite3_file*, int, int, int) {
    return SQLITE_READONLY;
}
void fileShmBarrier(sqlite3_file*) {}
int fileShmUnmap(sqlite3_file*, int) {
    return SQLITE_OK;
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** page) {
    *page = nullptr;
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 ? m->xFetch(realOf(f), offset, amount, page) : SQLITE_OK;
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 ? m->xUnfetch(realOf(f), offset, page) : SQLITE_OK;
}

const sqlite3_io_methods ReadOnlyMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReserved,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

const sqlite3_io_methods ScratchMethods = {
    3,
    fileClose,
    fileRead,
    scratchWrite,
    scratchTruncate,
    scratchSync,
    fileSize,
    scratchLock,
    scratchUnlock,
    scratchCheckReserved,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

bool endsWith(const char* name, const char* suffix) {
    const size_t n = std::strlen(name);
    const size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(name + n - m, suffix) == 0;
}

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<Untouched*>(f);
    ours->file.pMethods = nullptr;
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // The database and its log are read where they lie and never made; the engine's scratch
    // files (sorting, temporary tables) live elsewhere and are its own business.
    const int ownFile = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL;
    if (flags & ownFile)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                           SQLITE_OPEN_DELETEONCLOSE)) |
                SQLITE_OPEN_READONLY;
    const int rc = base->xOpen(base, name, ours->real, flags, outFlags);
    if (rc == SQLITE_OK && ours->real->pMethods)
        ours->file.pMethods = (flags & ownFile) ? &ReadOnlyMethods : &ScratchMethods;
    return rc;
}

// The database's own journals stay where they are; the engine's scratch files are its own.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (endsWith(name, "-wal") || endsWith(name, "-shm") || endsWith(name, "-journal"))
        return SQLITE_IOERR_DELETE;
    return base->xDelete(base, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    return base->xAccess(base, name, flags, result);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char*) {
    return nullptr;
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    if (size > 0)
        out[0] = '\0';
}
void (*vfsDlSym(sqlite3_vfs*, void*, const char*))(void) {
    return nullptr;
}
void vfsDlClose(sqlite3_vfs*, void*) {}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return base->xSleep(base, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return base->xCurrentTime(base, now);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return base->xCurrentTimeInt64(base, now);
}

sqlite3_vfs vfs;

} // namespace

const char* untouchedVfsName() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        base = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        // Large enough for our file or, for a scratch file, the engine's own in its place.
        vfs.szOsFile = int(sizeof(Untouched)) + base->szOsFile;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = "quorvex-untouched";
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsGetLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}
