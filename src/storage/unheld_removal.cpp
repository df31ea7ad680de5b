#include "storage/unheld_removal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>

#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/folder_file_system.h"
#include "storage/open_elsewhere.h"
#include "storage/plain_files.h"

namespace {

// Whether the error of F_SETLEASE says the file system grants no lease at all. A network or
// user-space file system says so with EAGAIN too, which on a local one says the file is held.
bool noLeasesHere(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// A read-only handle on a plain file with a write lease on it, where the folder's file system
// grants leases. The kernel grants one only while no other handle on the file is open, in any
// process, and keeps it across the file's removal; a process that opens the file meanwhile waits
// until the lease ends, and the kernel breaks it.
class WriteLease {
  public:
    WriteLease(const QString& path, const QByteArray& name)
        : fd_(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        if (fd_ < 0 || ::fstat(fd_, &file_) != 0) {
            error_ = errno;
            return;
        }
        if (!S_ISREG(file_.st_mode)) {
            error_ = EISDIR;
            return;
        }
        if (!granted(path, Grant::Leases)) {
            error_ = EINVAL;
            return;
        }
        // The break is told by a signal, SIGIO unless another is set, which would end the
        // program; SIGURG is one a process ignores unless it asks for it.
        if (::fcntl(fd_, F_SETSIG, SIGURG) != 0 || ::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0) {
            error_ = errno;
            if (noLeasesHere(error_) || (error_ == EAGAIN && onSharedFileSystem(path))) {
                learnRefused(path, Grant::Leases);
                error_ = EINVAL;
            }
        }
    }
    ~WriteLease() {
        if (error_ == 0) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        if (fd_ >= 0) ::close(fd_);
    }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;

    int fd() const { return fd_; }
    // The file the handle is on, as it was when opened.
    const struct stat& file() const { return file_; }
    // Why there is no lease, 0 where it was granted.
    int error() const { return error_; }
    // Granted, and no process has opened the file since.
    bool unbroken() const { return error_ == 0 && ::fcntl(fd_, F_GETLEASE) == F_WRLCK; }

  private:
    int fd_;
    struct stat file_ {};
    int error_ = 0;
};

// Whether the file is held now, asked of the lease, or where none is granted on it (the file
// system grants none; the file is another owner's: EACCES) of the open files and mappings of this
// machine's processes, looked at in the walk of /proc `walk` names. Nothing where it is not held;
// else why it stays.
std::optional<LetGo> holdNow(const WriteLease& lease, Walk walk) {
    if (lease.error() == 0) return lease.unbroken() ? std::nullopt : std::optional(LetGo::Held);
    if (lease.error() == EAGAIN || lease.error() == EBUSY) return LetGo::Held;
    if (lease.error() == EISDIR) return LetGo::Refused;
    if (!noLeasesHere(lease.error()) && lease.error() != EACCES) return LetGo::Unreadable;
    const std::optional<bool> open = openElsewhere(lease.file(), lease.fd(), walk);
    if (!open) return LetGo::NoLease;
    return *open ? std::optional(LetGo::Held) : std::nullopt;
}

// Why the file must stay, as a removal looks at its holders now; nothing where it may go.
std::optional<LetGo> mustStay(const WriteLease& lease, IfUnwitnessed unwitnessed) {
    const std::optional<LetGo> held = holdNow(lease, Walk::Now);
    if (held != LetGo::NoLease || unwitnessed == IfUnwitnessed::Stays) return held;
    if (unwitnessed == IfUnwitnessed::Goes) return std::nullopt;
    // A shared lock is granted only while no save holds its own, and is kept until the handle
    // closes, after the removal.
    if (::flock(lease.fd(), LOCK_SH | LOCK_NB) == 0) return std::nullopt;
    return errno == EWOULDBLOCK ? LetGo::Held : LetGo::NoLease;
}

}  // namespace

LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged,
                       IfUnwitnessed unwitnessed) {
    const QByteArray name = QFile::encodeName(path);
    const std::optional<struct stat> standing = entryAt(path);
    if (!standing) return errno == ENOENT ? LetGo::Removed : LetGo::Unreadable;
    if (S_ISLNK(standing->st_mode)) return removeFile(path) ? LetGo::Removed : LetGo::Refused;
    const WriteLease lease(path, name);
    if (lease.fd() < 0) return LetGo::Unreadable;
    // The first look: a held file is not judged.
    if (const std::optional<LetGo> held = mustStay(lease, unwitnessed)) return *held;
    const std::optional<struct stat> named = entryAt(path);
    if (!named || !sameInode(lease.file(), *named)) return LetGo::Changed;
    if (judged) {
        const std::optional<QByteArray> held = bytesFrom(lease.fd(), judged->size());
        if (!held) return LetGo::Unreadable;
        if (*held != *judged) return LetGo::Changed;
    }
    tellFileEvent(FileEvent::Judged, path);
    if (saveStepRefused(path, SaveStep::Remove)) return LetGo::Refused;
    // The second look, just before the removal: a process that opened the file since holds it.
    if (const std::optional<LetGo> held = mustStay(lease, unwitnessed)) return *held;
    // Without a lease nothing keeps the name from being saved over since: it goes only while it
    // names the file judged.
    const std::optional<struct stat> still = entryAt(path);
    if (!still || !sameInode(lease.file(), *still)) return LetGo::Changed;
    return ::unlink(name.constData()) == 0 ? LetGo::Removed : LetGo::Refused;
}

Holding holdingNow(const QString& path) {
    const WriteLease lease(path, QFile::encodeName(path));
    if (lease.fd() < 0) return Holding::Held;
    const std::optional<LetGo> held = holdNow(lease, Walk::Recent);
    if (!held) return Holding::Free;
    return held == LetGo::NoLease ? Holding::Unwitnessed : Holding::Held;
}
