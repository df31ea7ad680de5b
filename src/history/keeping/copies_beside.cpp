#include "history/keeping/copies_beside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <optional>

#include "history/keeping/taken_aside.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {

const QString kCopiesSection = QStringLiteral("CopiesBeside");

// A key from the copy's path: a path holds the "/" the settings take for a section.
QString recordKey(const QString& path) {
    return QLatin1Char('C') +
           QString::fromLatin1(
               QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What the record holds of a plain file's look: which file it is on its disk, and the times no
// program can set (the change time; the birth time, where the file system keeps one). No device
// number: a disk plugged in again gets another, and FAT, exFAT, XFS and f2fs make even the file
// system's id (statfs's f_fsid) of it. Nor is one needed: a file of the player's at the path that
// matches the rest is still told apart by the bytes placed, which are read before any copy goes.
struct CopyLook {
    quint64 inode = 0;
    qint64 size = 0;
    QString changed;  // "<seconds>.<nanoseconds>"
    QString born;     // the same, or "-" where the file system gives none

    // The same file as placed: a rename keeps all of this, a new file at the name (the freed
    // inode handed back) is born anew.
    bool sameFile(const CopyLook& other) const {
        return inode == other.inode && size == other.size && born == other.born;
    }
    bool operator==(const CopyLook&) const = default;
};

QString timeText(const statx_timestamp& time) {
    return QStringLiteral("%1.%2").arg(time.tv_sec).arg(time.tv_nsec, 9, 10, QLatin1Char('0'));
}

QString bornText(const struct statx& status) {
    return status.stx_mask & STATX_BTIME ? timeText(status.stx_btime) : QStringLiteral("-");
}

// The look of a plain file by statx (a link as a link): at path from `folder`, or of the handle
// itself where path is empty.
std::optional<CopyLook> copyLookOf(int folder, const char* path) {
    struct statx status {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (*path ? 0 : AT_EMPTY_PATH);
    if (::statx(folder, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
        !S_ISREG(status.stx_mode))
        return std::nullopt;
    CopyLook look;
    look.inode = status.stx_ino;
    look.size = qint64(status.stx_size);
    look.changed = timeText(status.stx_ctime);
    look.born = bornText(status);
    return look;
}

std::optional<CopyLook> copyLookAt(const QString& path) {
    return copyLookOf(AT_FDCWD, QFile::encodeName(path).constData());
}

// Which folder a copy stands in, as its disk knows it. Where another folder stands at that path
// (the empty folder a disk is mounted over), or none, the copy's disk is away.
struct FolderLook {
    quint64 inode = 0;
    QString born;
    bool operator==(const FolderLook&) const = default;
};

std::optional<FolderLook> folderLookOf(const QString& path) {
    struct statx status {};
    if (::statx(AT_FDCWD, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
        !S_ISDIR(status.stx_mode))
        return std::nullopt;
    return FolderLook{status.stx_ino, bornText(status)};
}

// A plain file read whole: its look and the digest of its bytes, where it did not change while
// it was read (its look the same before and after).
struct ReadCopy {
    CopyLook look;
    QByteArray digest;
};

std::optional<ReadCopy> readCopy(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<ReadCopy> read;
    if (const std::optional<CopyLook> before = copyLookOf(fd, "")) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        char buffer[65536];
        bool whole = false;
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR) continue;
            whole = got == 0;
            if (got <= 0) break;
            hash.addData(QByteArrayView(buffer, got));
            at += got;
        }
        if (whole && copyLookOf(fd, "") == before) read = ReadCopy{*before, hash.result()};
    }
    ::close(fd);
    return read;
}

// A record: "<inode> <size> <changed> <born> <SHA-256 of the bytes placed> <folder's inode>
// <folder's born> <path>". The form before led with the device number, which is passed over, and
// named no folder. A record of the oldest form (no times, no digest) matches no file.
struct CopyRecord {
    CopyLook look;
    QByteArray digest;
    std::optional<FolderLook> folder;
    QString path;
};

QString copyRecordText(const CopyLook& look, const QByteArray& digest,
                       const std::optional<FolderLook>& folder, const QString& path) {
    const QString folderText =
        folder ? QStringLiteral(" %1 %2").arg(folder->inode).arg(folder->born) : QString();
    return QStringLiteral("%1 %2 %3 %4 %5%6 %7")
        .arg(look.inode)
        .arg(look.size)
        .arg(look.changed, look.born, QString::fromLatin1(digest.toHex()), folderText, path);
}

std::optional<CopyRecord> copyRecordOf(const QString& user, const QString& key) {
    static const QRegularExpression form(
        QStringLiteral("^(?:[0-9]+ )?([0-9]+) ([0-9]+) ([0-9]+\\.[0-9]{9}) ([0-9]+\\.[0-9]{9}|-) "
                       "([0-9a-f]{64})(?: ([0-9]+) ([0-9]+\\.[0-9]{9}|-))? (/.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(settings().get(user, kCopiesSection, key));
    if (!match.hasMatch() || recordKey(match.captured(8)) != key) return std::nullopt;
    CopyRecord record{{match.captured(1).toULongLong(), match.captured(2).toLongLong(),
                       match.captured(3), match.captured(4)},
                      QByteArray::fromHex(match.captured(5).toLatin1()),
                      std::nullopt,
                      match.captured(8)};
    if (match.hasCaptured(6))
        record.folder = FolderLook{match.captured(6).toULongLong(), match.captured(7)};
    return record;
}

void saveCopyRecord(const QString& user, const CopyLook& look, const QByteArray& digest,
                    const QString& path) {
    settings().set(user, kCopiesSection, recordKey(path),
                   copyRecordText(look, digest, folderLookOf(path), path));
}

// Whether the folder the record's copy was placed in stands at its path: none where its disk is
// unplugged or not mounted, another where an empty folder stands for it. A record that names no
// folder knows only whether one stands there.
bool placedFolderStands(const CopyRecord& record) {
    const std::optional<FolderLook> folder = folderLookOf(record.path);
    return folder && (!record.folder || *folder == *record.folder);
}

// A copy was just placed at path, so the folder there is on a disk that is in: the records of
// copies in another folder at that folder's path wait for nothing (a folder made anew there; FAT,
// which numbers its folders anew at each mount) and go. So no record waits for good.
void forgetFoldersGone(const QString& user, const QString& placed) {
    const std::optional<FolderLook> folder = folderLookOf(placed);
    if (!folder) return;
    const QString folderPath = QFileInfo(placed).absolutePath();
    for (const QString& key : settings().keys(user, kCopiesSection))
        if (const std::optional<CopyRecord> record = copyRecordOf(user, key);
            record && record->folder && *record->folder != *folder &&
            QFileInfo(record->path).absolutePath() == folderPath)
            settings().removeKey(user, kCopiesSection, key);
}

// Whether the copy the record names stands at path: the same file, unchanged since by its change
// time; where that moved, read, and the bytes placed. Its look now, to record, where only the
// bytes vouched for it.
bool standsAsRecorded(const QString& path, const CopyRecord& record,
                      std::optional<CopyLook>& lookNow) {
    const std::optional<CopyLook> look = copyLookAt(path);
    if (!look || !look->sameFile(record.look)) return false;
    if (look->changed == record.look.changed) return true;
    const std::optional<ReadCopy> read = readCopy(path);
    if (!read || !read->look.sameFile(record.look) || read->digest != record.digest) return false;
    lookNow = read->look;
    return true;
}

}  // namespace

void recordCopyBeside(const QString& user, const QString& path) {
    const std::optional<ReadCopy> read = readCopy(path);
    if (!read) return;
    saveCopyRecord(user, read->look, read->digest, path);
    forgetFoldersGone(user, path);
}

std::vector<CopyBeside> copiesBeside(const QString& user) {
    std::vector<CopyBeside> copies;
    QStringList dropped;
    for (const QString& key : settings().keys(user, kCopiesSection)) {
        const std::optional<CopyRecord> record = copyRecordOf(user, key);
        std::optional<CopyLook> lookNow;
        if (record && standsAsRecorded(record->path, *record, lookNow)) {
            if (lookNow) saveCopyRecord(user, *lookNow, record->digest, record->path);
            copies.push_back({record->path, false, record->digest});
        } else if (record && standsAsRecorded(takenPathOf(record->path), *record, lookNow)) {
            copies.push_back({record->path, true, record->digest});
        } else if (!record || placedFolderStands(*record)) {
            dropped << key;
        }  // else its disk is away: the record waits for it to come back
    }
    for (const QString& key : dropped) settings().removeKey(user, kCopiesSection, key);
    return copies;
}

void copyBesideMoved(const QString& user, const QString& from, const QString& to) {
    const std::optional<CopyRecord> record = copyRecordOf(user, recordKey(from));
    if (!record) return;
    // Only the very file moved takes the record along.
    const std::optional<CopyLook> look = copyLookAt(to);
    const bool follows = look && look->sameFile(record->look);
    if (follows) saveCopyRecord(user, *look, record->digest, to);
    if (from != to || !follows) forgetCopyBeside(user, from);
}

void forgetCopyBeside(const QString& user, const QString& path) {
    if (settings().contains(user, kCopiesSection, recordKey(path)))
        settings().removeKey(user, kCopiesSection, recordKey(path));
}

bool holdsBytesPlaced(const QByteArray& digest, const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == digest;
}

bool fileHoldsBytesPlaced(const QByteArray& digest, const QString& path) {
    const std::optional<ReadCopy> read = readCopy(path);
    return read && read->digest == digest;
}
