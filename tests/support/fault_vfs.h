// An SQLite VFS in front of the real one that fails on request, for tests of the saved progress store
// on a full disk, a read-only file or a file that cannot be opened. While one is alive it is SQLite's
// default VFS, so the store's own connections go through it unchanged.
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace testing_support {

class FaultVfs {
public:
    // SQLite result codes the next operations fail with; SQLITE_OK lets them through.
    int writeFailure = SQLITE_OK;  // every write, truncate and sync of a database or its log
    int syncFailure = SQLITE_OK;   // only syncs: the log's frames are written but never made durable
    int openFailure = SQLITE_OK;   // opening a main database file
    bool openReadOnly = false;     // main database files open read-only, as a file without write permission
    int mainOpens = 0;             // main database files opened (or tried) so far
    int failedWrites = 0;

    FaultVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "ivr-fault";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

private:
    struct File {
        sqlite3_file base;
        FaultVfs* owner;
        bool data;  // a main database or its write-ahead log
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* realOf(sqlite3_file* f) { return self(f)->real(); }
    static const sqlite3_io_methods* realMethods(sqlite3_file* f) { return realOf(f)->pMethods; }
    // The failure a write to `f` meets, counted; SQLITE_OK when it may go ahead.
    static int writeFault(sqlite3_file* f, bool isSync = false) {
        File* file = self(f);
        const int rc = isSync && file->owner->syncFailure != SQLITE_OK ? file->owner->syncFailure
                                                                       : file->owner->writeFailure;
        if (!file->data || rc == SQLITE_OK) return SQLITE_OK;
        ++file->owner->failedWrites;
        return rc;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* owner = static_cast<FaultVfs*>(vfs->pAppData);
        File* file = self(f);
        file->base.pMethods = nullptr;
        file->owner = owner;
        file->data = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
        if (flags & SQLITE_OPEN_MAIN_DB) {
            ++owner->mainOpens;
            if (owner->openFailure != SQLITE_OK) return owner->openFailure;
            if (owner->openReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
        }
        int localOut = 0;
        const int rc = owner->real_->xOpen(owner->real_, name, file->real(), flags, &localOut);
        if (outFlags) *outFlags = localOut;
        if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
        return rc;
    }

    static int close(sqlite3_file* f) { return realMethods(f)->xClose(realOf(f)); }
    static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return realMethods(f)->xRead(realOf(f), buf, n, at);
    }
    static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        if (int rc = writeFault(f); rc != SQLITE_OK) return rc;
        return realMethods(f)->xWrite(realOf(f), buf, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (int rc = writeFault(f); rc != SQLITE_OK) return rc;
        return realMethods(f)->xTruncate(realOf(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        if (int rc = writeFault(f, true); rc != SQLITE_OK) return rc;
        return realMethods(f)->xSync(realOf(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return realMethods(f)->xFileSize(realOf(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return realMethods(f)->xLock(realOf(f), level); }
    static int unlock(sqlite3_file* f, int level) { return realMethods(f)->xUnlock(realOf(f), level); }
    static int checkLock(sqlite3_file* f, int* out) {
        return realMethods(f)->xCheckReservedLock(realOf(f), out);
    }
    static int control(sqlite3_file* f, int op, void* arg) {
        return realMethods(f)->xFileControl(realOf(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(realOf(f)); }
    static int characteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(realOf(f)); }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realMethods(f)->xShmMap(realOf(f), page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return realMethods(f)->xShmLock(realOf(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(realOf(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return realMethods(f)->xShmUnmap(realOf(f), deleteFlag);
    }
    // No memory-mapped reads, so every page goes through read() above.
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static constexpr sqlite3_io_methods kMethods = {
        3,         &close,     &read,    &write,      &truncate,        &sync,   &fileSize, &lock,
        &unlock,   &checkLock, &control, &sectorSize, &characteristics, &shmMap, &shmLock,  &shmBarrier,
        &shmUnmap, &fetch,     &unfetch};

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

}  // namespace testing_support
