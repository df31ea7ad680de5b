/*
 * Counts the writes made through SQLite and the steps of the program's own file saves, and makes a
 * chosen one fail or end the process. install puts a forwarding file system in front of SQLite's
 * default one and hooks into the saves; both routes ask failsNow, so they share one numbering. arm
 * starts a fresh count and disarm stops it, leaving the records to be read. Beside the count, the
 * code notes which database files were written and not yet synced when a rename came, and whether
 * a folder sync followed it.
 */
#include "support/write_faults.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <new>

#include "storage/file_hooks.h"

namespace write_faults {
namespace {

// The first write counted is number 1, so with failAt 0 nothing fails and a run only measures how
// many writes there are.
struct Counter {
    bool armed = false;
    int count = 0;
    int failAt = 0;
    Kind kind = Kind::IoError;
    bool fired = false;
    QString firedAt;
    QStringList made;  // what each write counted was
};

Counter& counter() {
    static Counter c;
    return c;
}

// Database files written since arm, and those of them written since their last sync.
struct Durability {
    // Holds a file once, in the order of first writes; a sync takes it out of unsynced but not out
    // of here.
    QStringList written;
    QSet<QString> unsynced;
    std::vector<RenameSeen> renames;
    std::vector<RenameMade> made;
    bool awaitingFolderSync = false;  // the last event was the last rename made
};

Durability& durability() {
    static Durability d;
    return d;
}

QString& refusedRenameTarget() {
    static QString path;
    return path;
}

// One more write; true when it is the one to fail.
bool failsNow(const char* what, const QString& file) {
    Counter& c = counter();
    if (!c.armed) return false;
    // With failAt 3, writes 1 and 2 pass, the third fails, and the fourth is counted but passes
    // again, since the count no longer equals failAt. What follows a failure, such as a rollback,
    // can therefore still write.
    ++c.count;
    c.made << QString::fromLatin1(what) + QLatin1Char(' ') + QFileInfo(file).fileName();
    if (c.count != c.failAt) return false;
    // Nothing more reaches the disk: no destructor, no buffer flushed, no lock released.
    if (c.kind == Kind::Kill) _exit(kKilledStatus);
    c.fired = true;
    c.firedAt = c.made.last();
    return true;
}

// A full disk gives the same code whatever the operation; otherwise SQLite gets the I/O error that
// belongs to the operation.
int errorCode(int ioError) { return counter().kind == Kind::DiskFull ? SQLITE_FULL : ioError; }

// ---- The file system: the default one, with writes that can fail ----

sqlite3_vfs* realVfs = nullptr;

// SQLite hands out the memory for this as raw bytes and runs no constructor or destructor, so
// xOpen builds name in place and xClose destroys it.
struct FaultFile {
    sqlite3_file base;   // must come first: SQLite sees this
    sqlite3_file* real;  // the real file, allocated right behind this struct
    QString name;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }
const QString& nameOf(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->name; }

int xClose(sqlite3_file* file) {
    FaultFile* f = reinterpret_cast<FaultFile*>(file);
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    f->name.~QString();
    return rc;
}
int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Asked before the real call, so a write that fails leaves the file untouched, not half
    // written.
    if (failsNow("write", nameOf(file))) return errorCode(SQLITE_IOERR_WRITE);
    const int rc = real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
    // Only a write that succeeded makes a file unsynced. SQLite opens some temporary files without
    // a name: their writes are counted above but kept out of this record.
    if (rc == SQLITE_OK && counter().armed && !nameOf(file).isEmpty()) {
        if (!durability().written.contains(nameOf(file))) durability().written << nameOf(file);
        durability().unsynced.insert(nameOf(file));
    }
    return rc;
}
int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (failsNow("truncate", nameOf(file))) return errorCode(SQLITE_IOERR_TRUNCATE);
    return real(file)->pMethods->xTruncate(real(file), size);
}
int xSync(sqlite3_file* file, int flags) {
    if (failsNow("sync", nameOf(file))) return errorCode(SQLITE_IOERR_FSYNC);
    const int rc = real(file)->pMethods->xSync(real(file), flags);
    // A failed sync leaves the file listed as unsynced. The removal does not depend on being
    // armed, so a sync after disarm still takes the name out.
    if (rc == SQLITE_OK) durability().unsynced.remove(nameOf(file));
    return rc;
}
// Sizes, locks and shared memory, like reads, go straight to the real file and are not counted.
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int xLock(sqlite3_file* file, int lock) { return real(file)->pMethods->xLock(real(file), lock); }
int xUnlock(sqlite3_file* file, int lock) {
    return real(file)->pMethods->xUnlock(real(file), lock);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int xSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
int xDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void xShmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
int xShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int xFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

// The methods of a wrapped file: those of its real file's version, each forwarding.
sqlite3_io_methods methodsFor(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    // SQLite reads iVersion to learn which methods exist: shared memory came with version 2,
    // memory-mapped pages with version 3. Offering them over a real file of a lower version would
    // forward into methods its table does not have.
    if (version >= 2) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}

// The tables are static because an open file keeps a pointer to its table. A version above 3 is
// offered as 3, whose methods are the last ones forwarded here.
const sqlite3_io_methods* wrappedMethods(int version) {
    static const sqlite3_io_methods v1 = methodsFor(1), v2 = methodsFor(2), v3 = methodsFor(3);
    return version >= 3 ? &v3 : version == 2 ? &v2 : &v1;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite allocates one block of szOsFile bytes: this struct in front, the real file's own
    // structure right behind it.
    FaultFile* f = reinterpret_cast<FaultFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Zeroed so that pMethods reads as null if the real open fails before setting it; the choice
    // of methods below depends on that.
    std::memset(f->real, 0, static_cast<size_t>(realVfs->szOsFile));
    new (&f->name) QString(name ? QString::fromUtf8(name) : QString());
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    // Without real methods SQLite never calls ours, xClose included: nothing to keep.
    f->base.pMethods = f->real->pMethods ? wrappedMethods(f->real->pMethods->iVersion) : nullptr;
    if (!f->base.pMethods) f->name.~QString();
    return rc;
}

// Files SQLite deletes itself, such as a rollback journal, are not counted; the "remove" entries
// come from the save hook.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs->xDelete(realVfs, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void xDlError(sqlite3_vfs*, int size, char* out) { realVfs->xDlError(realVfs, size, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int xRandomness(sqlite3_vfs*, int size, char* out) {
    return realVfs->xRandomness(realVfs, size, out);
}
int xSleep(sqlite3_vfs*, int micro) { return realVfs->xSleep(realVfs, micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int xGetLastError(sqlite3_vfs*, int size, char* out) {
    return realVfs->xGetLastError(realVfs, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs->xCurrentTimeInt64(realVfs, out);
}

sqlite3_vfs makeVfs() {
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // Room for both structures that xOpen lays out in the block. realVfs must be set before this
    // runs.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    vfs.mxPathname = realVfs->mxPathname;
    vfs.zName = "write-faults";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    return vfs;
}

}  // namespace

// Further calls do nothing. A database opened before the first call keeps the real file system, so
// its writes are not counted.
void install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Looked up before ours becomes the default; afterwards the lookup would return ours, and its
    // calls would forward to themselves without end.
    realVfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = makeVfs();
    sqlite3_vfs_register(&vfs, 1);
    setSaveFaultHook([](const QString& path, SaveStep step) {
        // This refusal holds whether armed or not and for every attempt, and such a rename is
        // neither counted nor recorded.
        if (step == SaveStep::Rename && !refusedRenameTarget().isEmpty() &&
            path == refusedRenameTarget())
            return true;
        const char* what = step == SaveStep::Write    ? "save"
                           : step == SaveStep::Rename ? "rename"
                                                      : "remove";
        // Recorded before the rename happens, and also when failsNow then makes it fail. After
        // writes to a.mdb and b.mdb and a sync of a.mdb, the entry lists both as written and b.mdb
        // as unsynced.
        if (step == SaveStep::Rename && counter().armed) {
            const QSet<QString>& unsynced = durability().unsynced;
            durability().renames.push_back(
                {path, durability().written, QStringList(unsynced.begin(), unsynced.end())});
        }
        return failsNow(what, path);
    });
    setFileEventWatcher([](FileEvent event, const QString& path) {
        if (!counter().armed) return;
        Durability& d = durability();
        if (event == FileEvent::Renamed) {
            d.made.push_back({path, false});
            d.awaitingFolderSync = true;
            return;
        }
        // Only the first folder sync after a rename is judged. After a rename to /d/a.mdb, a sync
        // of /d marks it; a sync of /e leaves it unmarked and ends the wait, so a later sync of /d
        // no longer counts. A second rename before any sync leaves the first unmarked.
        if (event != FileEvent::FolderSynced) return;
        if (d.awaitingFolderSync && QFileInfo(d.made.back().path).absolutePath() == path)
            d.made.back().folderSynced = true;
        d.awaitingFolderSync = false;
    });
}

// Drops the records of the run before, so they must be read first. A target set by refuseRenamesTo
// stays refused.
void arm(int n, Kind kind) {
    counter() = Counter{true, 0, n, kind, false, QString(), QStringList()};
    durability() = Durability{};
}

// The count includes the write that failed. The records stay readable until the next arm.
int disarm() {
    counter().armed = false;
    return counter().count;
}

bool fired() { return counter().fired; }
QString firedAt() { return counter().firedAt; }
QStringList writesMade() { return counter().made; }

// An empty path lifts the refusal.
void refuseRenamesTo(const QString& path) { refusedRenameTarget() = path; }

// renamesSeen holds renames about to be tried, renamesMade those reported as done, so a rename
// that failed appears only in the first.
std::vector<RenameSeen> renamesSeen() { return durability().renames; }
std::vector<RenameMade> renamesMade() { return durability().made; }

}  // namespace write_faults
