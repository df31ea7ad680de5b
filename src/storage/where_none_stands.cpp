#include "storage/where_none_stands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>  // renameat2

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/plain_files.h"
#include "storage/unheld_removal.h"

namespace {

// Whether the rename's flag is what the file system refused (rather than the rename itself).
bool flagRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Claims `to` by creating it exclusively, writes the bytes of `from` there and syncs them, and
// lets `from` go as `what` says. The errno, 0 where `to` holds the bytes; EEXIST where a file
// stands at `to`, or was saved there over the claimed one before it was written.
int copyExclusively(const QString& from, const QString& to, Placing what) {
    const QByteArray source = QFile::encodeName(from);
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(in, &status) == 0) bytes = bytesFrom(in, status.st_size);
    ::close(in);
    if (!bytes) return EIO;
    const QByteArray target = QFile::encodeName(to);
    const int out =
        ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (out < 0) return errno;
    tellFileEvent(FileEvent::Claimed, to);
    bool written = true;
    for (qsizetype at = 0; written && at < bytes->size();) {
        const ssize_t put = ::write(out, bytes->constData() + at, bytes->size() - at);
        if (put < 0 && errno == EINTR) continue;
        written = put > 0;
        at += std::max<ssize_t>(put, 0);
    }
    written = written && syncedToDisk(out);
    struct stat claimed {};
    const std::optional<struct stat> named = entryAt(to);
    const bool standsThere = ::fstat(out, &claimed) == 0 && named && sameInode(claimed, *named);
    ::close(out);
    // A file saved over the claimed one stands at `to` now: it stays, and the source with it.
    if (!standsThere) return EEXIST;
    if (!written) {
        ::unlink(target.constData());
        return EIO;
    }
    if (what == Placing::ProgramsFileToPlayersName)
        ::unlink(source.constData());
    else
        removeUnheldFile(from, *bytes);
    return 0;
}

// The errno of putting `from` at `to` where nothing stands, 0 where it was put there.
int placingErrno(const QString& from, const QString& to, Placing what) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    const RefusedPlacing refused = refusedPlacingAt(to);
    if (refused == RefusedPlacing::None) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        if (!flagRefused(errno)) return errno;
    }
    // A hard link is made only where no name stands: the same promise in two steps. The source's
    // name is removed only while it names the file linked: an editor may have saved a file of its
    // own under it since, which stays.
    if (refused != RefusedPlacing::NoReplaceFlagAndLinks) {
        if (::link(source.constData(), target.constData()) == 0) {
            tellFileEvent(FileEvent::Linked, to);
            const std::optional<struct stat> linked = entryAt(to), standing = entryAt(from);
            if (linked && standing && sameInode(*linked, *standing)) ::unlink(source.constData());
            return 0;
        }
        if (errno != EPERM && !flagRefused(errno)) return errno;
    }
    if (what != Placing::PlayersFileToProgramsName) return copyExclusively(from, to, what);
    // A name only this program makes stays free from the look to the rename.
    if (entryAt(to)) return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

}  // namespace

PlacedWhereNoneStood placeWhereNoneStands(const QString& from, const QString& to, Placing what,
                                          bool puttingBack) {
    if (!puttingBack && saveStepRefused(to, SaveStep::Rename)) return {fileFailureReason(EIO)};
    const int error = placingErrno(from, to, what);
    if (error != 0) return {fileFailureReason(error), error == EEXIST};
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
    if (!source.open(QIODevice::ReadOnly)) return {fileFailureReason(EIO)};
    const QByteArray bytes = source.readAll();
    QTemporaryFile part(to + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!part.open()) return {fileFailureReason(errno ? errno : EIO)};
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    errno = 0;
    if (saveStepRefused(to, SaveStep::Write) || part.write(bytes) != bytes.size() ||
        !part.flush() || !syncedToDisk(part.handle()))
        return {fileFailureReason(errno ? errno : EIO)};
    const PlacedWhereNoneStood placed =
        placeWhereNoneStands(part.fileName(), to, Placing::ProgramsFileToPlayersName);
    if (placed.failure.isEmpty()) part.setAutoRemove(false);  // it is the file now
    return placed;
}
