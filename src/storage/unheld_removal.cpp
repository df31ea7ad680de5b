#include "storage/unheld_removal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>

#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/plain_files.h"

namespace {

// A read-only handle on a plain file with a write lease on it. The kernel grants it only while no
// other handle on the file is open, in any process, and keeps it across the file's removal; a
// process that opens the file meanwhile waits until the lease ends, and the kernel breaks it.
class WriteLease {
  public:
    explicit WriteLease(const QByteArray& name)
        : fd_(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        // The break is told by a signal, SIGIO unless another is set, which would end the
        // program; SIGURG is one a process ignores unless it asks for it.
        if (::fcntl(fd_, F_SETSIG, SIGURG) != 0)
            error_ = errno;
        else if (leasesRefused())
            error_ = EINVAL;
        else if (::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0)
            error_ = errno;
    }
    ~WriteLease() {
        if (error_ == 0) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        if (fd_ >= 0) ::close(fd_);
    }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;

    int fd() const { return fd_; }
    // Why it was not granted, 0 where it was.
    int error() const { return error_; }
    // Granted, and no process has opened the file since.
    bool unbroken() const { return error_ == 0 && ::fcntl(fd_, F_GETLEASE) == F_WRLCK; }

  private:
    int fd_;
    int error_ = 0;
};

// Why a lease was not granted: another handle is open (EAGAIN), or none is granted on this file
// at all (the file system grants none: EINVAL, ENOSYS; the file is another owner's: EACCES).
LetGo refusedLease(int error) {
    if (error == EAGAIN || error == EBUSY) return LetGo::Held;
    if (error == EINVAL || error == ENOSYS || error == EACCES || error == EOPNOTSUPP)
        return LetGo::NoLease;
    return LetGo::Unreadable;
}

}  // namespace

LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged) {
    const QByteArray name = QFile::encodeName(path);
    const std::optional<struct stat> standing = entryAt(path);
    if (!standing) return errno == ENOENT ? LetGo::Removed : LetGo::Unreadable;
    if (S_ISLNK(standing->st_mode)) return removeFile(path) ? LetGo::Removed : LetGo::Refused;
    const WriteLease lease(name);
    if (lease.fd() < 0) return LetGo::Unreadable;
    if (!lease.unbroken()) return lease.error() ? refusedLease(lease.error()) : LetGo::Held;
    tellFileEvent(FileEvent::Leased, path);
    struct stat leased {};
    if (::fstat(lease.fd(), &leased) != 0) return LetGo::Unreadable;
    const std::optional<struct stat> named = entryAt(path);
    if (!named || !sameInode(leased, *named)) return LetGo::Changed;
    if (judged) {
        const std::optional<QByteArray> held = bytesFrom(lease.fd(), judged->size());
        if (!held) return LetGo::Unreadable;
        if (*held != *judged) return LetGo::Changed;
    }
    tellFileEvent(FileEvent::Judged, path);
    if (saveStepRefused(path, SaveStep::Remove)) return LetGo::Refused;
    if (!lease.unbroken()) return LetGo::Held;
    return ::unlink(name.constData()) == 0 ? LetGo::Removed : LetGo::Refused;
}
