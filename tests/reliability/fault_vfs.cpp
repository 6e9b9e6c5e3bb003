/*
 * Puts a layer between SQLite and the default VFS it finds, and makes one chosen file operation
 * return an error. Open places the real file's object directly behind its own TFaultFile, and the
 * file methods reach it through R. Reads, writes, syncs and the taking of locks ask Hit first,
 * which counts operations of the armed kind; the other methods forward straight away. The count
 * and the armed fault are process-wide, shared by all connections, so Install must run before the
 * connections under test are opened and Arm before the operations to be counted.
 */
#include "tests/reliability/fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace ostrel {

namespace faultvfs {
namespace {

// -1 equals no TFaultKind, so nothing is counted or failed before the first Arm.
std::atomic<int> ArmedKind{-1};
std::atomic<int> Nth{0};
std::atomic<int> Counter{0};
std::atomic<bool> HasFired{false};

// Also tells Install that it has already run.
sqlite3_vfs* Real = nullptr;
// SQLite keeps the pointer it is given at registration, so this needs static storage.
sqlite3_vfs Vfs;

struct TFaultFile {
    // Must stay the first member: SQLite sees the whole object as a sqlite3_file, and R casts that
    // pointer back.
    sqlite3_file Base;
    sqlite3_file* Real;
};

// True when this operation is the one to fail.
bool Hit(TFaultKind kind) {
    if (ArmedKind.load() != static_cast<int>(kind)) return false;
    // The atomic increment gives each caller its own number, so a single one matches. After
    // Arm(Write, 3) writes 1 and 2 pass, the third fails and the fourth passes again. Nth 0
    // matches none, as n starts at 1.
    const int n = ++Counter;
    if (n == Nth.load()) {
        HasFired = true;
        return true;
    }
    return false;
}

sqlite3_file* R(sqlite3_file* f) {
    return reinterpret_cast<TFaultFile*>(f)->Real;
}

int Close(sqlite3_file* f) {
    const int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (Hit(TFaultKind::Read)) return SQLITE_IOERR_READ;
    return R(f)->pMethods->xRead(R(f), buffer, amount, offset);
}
// An injected failure writes nothing to the real file. The error follows the count: with one
// thread, nth = 4 gives SQLITE_FULL and nth = 3 gives SQLITE_IOERR_WRITE.
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Alternately a full disk and a failing one.
    if (Hit(TFaultKind::Write)) return Counter.load() % 2 == 0 ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return R(f)->pMethods->xWrite(R(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return R(f)->pMethods->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (Hit(TFaultKind::Sync)) return SQLITE_IOERR_FSYNC;
    return R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return R(f)->pMethods->xFileSize(R(f), size);
}
int Lock(sqlite3_file* f, int level) {
    if (Hit(TFaultKind::Lock)) return SQLITE_IOERR_LOCK;
    return R(f)->pMethods->xLock(R(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return R(f)->pMethods->xUnlock(R(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return R(f)->pMethods->xSectorSize(R(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
// Shares the Lock count with the file's own Lock, so one nth runs through both in order of
// arrival. The flag is tested before Hit, so unlocks are not counted either.
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only taking a lock fails: the system's unlock cannot fail, and a failed one would leave it held.
    if ((flags & SQLITE_SHM_LOCK) && Hit(TFaultKind::Lock)) return SQLITE_IOERR_SHMLOCK;
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    R(f)->pMethods->xShmBarrier(R(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}

// Memory-mapped reads would pass by xRead: the wrapper offers no xFetch (version 2).
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<TFaultFile*>(file);
    // szOsFile in Install reserves this room behind TFaultFile; SQLite allocates both in one
    // block.
    f->Real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->Base.pMethods = nullptr;
    const int rc = Real->xOpen(Real, name, f->Real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the real
    // file's state here gets it closed exactly when it needs to be.
    if (f->Real->pMethods) f->Base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return Real->xDelete(Real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Real->xAccess(Real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Real->xFullPathname(Real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return Real->xDlOpen(Real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    Real->xDlError(Real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return Real->xDlSym(Real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    Real->xDlClose(Real, handle);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return Real->xRandomness(Real, n, out);
}
int Sleep(sqlite3_vfs*, int micro) {
    return Real->xSleep(Real, micro);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return Real->xCurrentTime(Real, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return Real->xGetLastError ? Real->xGetLastError(Real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return Real->xCurrentTimeInt64(Real, out);
}

} // namespace

void Install() {
    if (Real) return;
    // Must come before the registration below: afterwards the default is Vfs itself, and each call
    // would forward to itself.
    Real = sqlite3_vfs_find(nullptr);
    std::memset(&Vfs, 0, sizeof Vfs);
    // Version 2 adds xCurrentTimeInt64; the system call hooks of version 3 are not offered.
    Vfs.iVersion = 2;
    Vfs.szOsFile = static_cast<int>(sizeof(TFaultFile)) + Real->szOsFile;
    Vfs.mxPathname = Real->mxPathname;
    Vfs.zName = "ostrel-fault";
    Vfs.xOpen = Open;
    Vfs.xDelete = Delete;
    Vfs.xAccess = Access;
    Vfs.xFullPathname = FullPathname;
    Vfs.xDlOpen = DlOpen;
    Vfs.xDlError = DlError;
    Vfs.xDlSym = DlSym;
    Vfs.xDlClose = DlClose;
    Vfs.xRandomness = Randomness;
    Vfs.xSleep = Sleep;
    Vfs.xCurrentTime = CurrentTime;
    Vfs.xGetLastError = GetLastError;
    Vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&Vfs, 1);
}

void Arm(TFaultKind kind, int nth) {
    // Counting is switched off first and the new kind is set last, so an operation on another
    // thread does not meet a half-set fault.
    ArmedKind = -1;
    Counter = 0;
    HasFired = false;
    Nth = nth;
    ArmedKind = static_cast<int>(kind);
}

void Disarm() {
    // ArmedKind stays as it is, which keeps Hit counting; HasFired also keeps its value until the
    // next Arm.
    Nth = 0;
}

int Count() {
    return Counter.load();
}

bool Fired() {
    return HasFired.load();
}

} // namespace faultvfs

} // namespace ostrel
