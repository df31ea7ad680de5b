#include "storage/where_none_stands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>  // renameat2

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/folder_file_system.h"
#include "storage/plain_files.h"
#include "storage/save_temporaries.h"
#include "storage/unheld_removal.h"

namespace {

// Whether the rename's flag is what the file system refused (rather than the rename itself).
bool flagRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Whether a refused link says the file system takes no hard links. EPERM says so too of a file of
// another owner where the system protects hard links, which the next file of the program's own
// may well take: it is learnt only from a file of this user's.
bool linksRefused(int error, const struct stat& source) {
    if (error == EPERM) return source.st_uid == ::geteuid();
    return flagRefused(error);
}

// Writes all bytes through the handle, which appends: the errno, 0 where all were written.
int writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? errno : EIO;
        at += put;
    }
    return 0;
}

// Whether the name still names the claimed file and it holds exactly `bytes`: nothing of another
// program's in it.
bool holdsOnly(const QString& to, int fd, const QByteArray& bytes) {
    struct stat claimed {};
    const std::optional<struct stat> named = entryAt(to);
    if (::fstat(fd, &claimed) != 0 || !named || !sameInode(claimed, *named) ||
        claimed.st_size != bytes.size())
        return false;
    const std::optional<QByteArray> held = bytesFrom(fd, bytes.size());
    return held && *held == bytes;
}

// The bytes and permissions of the file at `from`, read through one handle.
struct SourceFile {
    QByteArray bytes;
    mode_t mode = 0;
};
// The errno of reading the source, 0 where `source` holds it.
int readSource(const QString& from, SourceFile& source) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(in, &status) == 0) bytes = bytesFrom(in, status.st_size);
    ::close(in);
    if (!bytes) return EIO;
    source = {*bytes, mode_t(status.st_mode & 07777)};
    return 0;
}

// Claims `to` by creating it exclusively and checks that no other program has saved into it
// since. The errno, 0 where `out` is the claimed file's handle, which appends; EEXIST where a file
// stands there, or another program's save landed in the claimed one, which stays as it is.
int claimEmpty(const QString& to, mode_t mode, int& out) {
    out = ::open(QFile::encodeName(to).constData(),
                 O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) return errno;
    tellFileEvent(FileEvent::Claimed, to);
    if (holdsOnly(to, out, QByteArray())) return 0;
    ::close(out);
    return EEXIST;
}

// Writes the bytes at the claimed file's end and syncs them: the errno, 0 where all reached the
// disk. A save that lands during the write keeps its bytes ahead of ours.
int writeAndSync(int out, const QString& to, const QByteArray& bytes) {
    errno = 0;
    const int error = saveStepRefused(to, SaveStep::Write) ? EIO : writeAll(out, bytes);
    if (error == 0 && !syncedToDisk(out)) return errno ? errno : EIO;
    return error;
}

// Removes what a failed write left at the claimed name, only while the name names it and it
// holds nothing but a start of our bytes: a file another program saved there stays.
void removeOwnPart(int out, const QString& to, const QByteArray& bytes) {
    struct stat claimed {};
    const qint64 size = ::fstat(out, &claimed) == 0 ? claimed.st_size : -1;
    if (size >= 0 && size <= bytes.size() && holdsOnly(to, out, bytes.first(size)))
        ::unlink(QFile::encodeName(to).constData());
}

// Lets the source go once its bytes stand at the target, as `what` says.
void letSourceGo(const QString& from, const QByteArray& bytes, Placing what) {
    if (what == Placing::ProgramsFileToPlayersName)
        ::unlink(QFile::encodeName(from).constData());
    else
        removeUnheldFile(from, bytes);
}

// Claims `to` by creating it exclusively, writes the bytes of `from` there and syncs them, and
// lets `from` go as `what` says. A save of another program into the claimed name (an editor's
// truncate and write) makes it that program's file: the claimed file is written only while it is
// still empty, at its end, and counts as placed only where it then holds exactly the bytes
// written. The errno, 0 where `to` holds the bytes; EEXIST where a file stands at `to`, or
// another program saved into the claimed one, which stays as it is.
int copyExclusively(const QString& from, const QString& to, Placing what) {
    SourceFile source;
    int out = -1;
    if (const int error = readSource(from, source); error != 0) return error;
    if (const int error = claimEmpty(to, source.mode, out); error != 0) return error;
    const int error = writeAndSync(out, to, source.bytes);
    if (error != 0) removeOwnPart(out, to, source.bytes);
    const bool whole = error == 0 && holdsOnly(to, out, source.bytes);
    ::close(out);
    if (error != 0) return error;
    if (!whole) return EEXIST;
    letSourceGo(from, source.bytes, what);
    return 0;
}

// Puts `from` at `to` with a hard link, made only where no name stands: the same promise in two
// steps. The source's name is removed only while it names the file linked: an editor may have
// saved a file of its own under it since, which stays. The errno, 0 where linked.
int linkThenUnlink(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    if (::link(source.constData(), QFile::encodeName(to).constData()) != 0) return errno;
    tellFileEvent(FileEvent::Linked, to);
    const std::optional<struct stat> linked = entryAt(to), standing = entryAt(from);
    if (linked && standing && sameInode(*linked, *standing)) ::unlink(source.constData());
    return 0;
}

// The errno of putting `from` at `to` where nothing stands, 0 where it was put there: the one way
// the folder's file system allows, learnt from its first refusal.
int placingErrno(const QString& from, const QString& to, Placing what) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (granted(to, Grant::NoReplaceFlag)) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        if (!flagRefused(errno)) return errno;
        learnRefused(to, Grant::NoReplaceFlag);
    }
    if (granted(to, Grant::Links)) {
        const int error = linkThenUnlink(from, to);
        const std::optional<struct stat> source = entryAt(from);
        if (error == 0 || !source || !(error == EPERM || flagRefused(error))) return error;
        if (linksRefused(error, *source)) learnRefused(to, Grant::Links);
    }
    if (what != Placing::PlayersFileToProgramsName) return copyExclusively(from, to, what);
    // A name only this program makes stays free from the look to the rename.
    if (entryAt(to)) return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

}  // namespace

PlacedWhereNoneStood placeWhereNoneStands(const QString& from, const QString& to, Placing what,
                                          bool puttingBack) {
    if (!puttingBack && saveStepRefused(to, SaveStep::Rename))
        return {fileFailureReason(EIO), false, EIO};
    const int error = placingErrno(from, to, what);
    if (error != 0) return {fileFailureReason(error), error == EEXIST, error};
    // A file moved aside or put back needs no sync of its own: a power cut that undoes the move
    // leaves the file where the next opening or tidy looks for it and judges it again.
    if (what == Placing::PlayersFileToProgramsName || puttingBack) {
        tellFileEvent(FileEvent::MovedAside, to);
        return {};
    }
    tellFileEvent(FileEvent::Renamed, to);
    syncFolderOf(to);
    return {};
}

PlacedWhereNoneStood copyWhereNoneStands(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return {fileFailureReason(EIO), false, EIO};
    const QByteArray bytes = source.readAll();
    QString part;
    errno = 0;
    const int fd = createSaveTemporary(to, part);
    if (fd < 0) return {fileFailureReason(errno ? errno : EIO), false, errno ? errno : EIO};
    const int error = writeAndSync(fd, to, bytes);
    const PlacedWhereNoneStood placed =
        error ? PlacedWhereNoneStood{fileFailureReason(error), false, error}
              : placeWhereNoneStands(part, to, Placing::ProgramsFileToPlayersName);
    // Placed, the part is the file now; else it goes. Until then the handle holds the save's lock.
    if (!placed.failure.isEmpty()) ::unlink(QFile::encodeName(part).constData());
    ::close(fd);
    return placed;
}
