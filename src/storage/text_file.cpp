#include "storage/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>  // renameat2

#include "storage/failure_reasons.h"
#include "storage/save_temporaries.h"

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString fromGbk(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QStringList gbkTextLines(const QByteArray& bytes) {
    // A text saved by an editor as UTF-8 may begin with the byte-order mark; the mark is no
    // part of the first line, and the rest is UTF-8.
    static const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
    QString text = bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.sliced(utf8Mark.size()))
                                              : fromGbk(bytes);
    // Line ends of any system: CR LF, LF, or a lone CR as old editors save.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // final line end
    return lines;
}

std::optional<QStringList> readGbkLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return gbkTextLines(bytes);
}

std::optional<QByteArray> plainFileBytes(const QString& path, qint64 maxBytes) {
    if (!isPlainFile(path) || QFileInfo(path).size() > maxBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

bool fileHolds(const QString& path, const QByteArray& bytes) {
    if (!isPlainFile(path) || QFileInfo(path).size() != bytes.size()) return false;
    const std::optional<QByteArray> held = plainFileBytes(path, bytes.size());
    return held && *held == bytes;
}

namespace {
SaveFaultHook& saveFaultHook() {
    static SaveFaultHook hook;
    return hook;
}

FileEventWatcher& fileEventWatcher() {
    static FileEventWatcher watcher;
    return watcher;
}

void tellWatcher(FileEvent event, const QString& path) {
    if (fileEventWatcher()) fileEventWatcher()(event, path);
}
}  // namespace

void setSaveFaultHook(SaveFaultHook hook) { saveFaultHook() = std::move(hook); }

bool saveStepRefused(const QString& path, SaveStep step) {
    return saveFaultHook() && saveFaultHook()(path, step);
}

void setFileEventWatcher(FileEventWatcher watcher) { fileEventWatcher() = std::move(watcher); }

namespace {
// Whether the file's bytes have reached the disk: a disk that accepted a write into its cache
// may still refuse to store it, and says so only here.
bool syncedToDisk(int fd) { return fd >= 0 && ::fsync(fd) == 0; }

bool syncedToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = syncedToDisk(fd);
    if (fd >= 0 && ::close(fd) != 0) return false;
    return synced;
}
}  // namespace

bool syncFile(const QString& path) { return syncedToDisk(path); }

void syncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) tellWatcher(FileEvent::FolderSynced, folder);
    ::close(fd);
}

// Every write is checked as it happens, then the sync, and only then is the old file replaced:
// a full disk must not leave an empty file and report success.
QString saveFileFailure(const QString& path, const QByteArray& bytes) {
    // The system's error of the step that failed; a refused step reads as an I/O error.
    const auto failure = [] { return fileFailureReason(errno != 0 ? errno : EIO); };
    SaveTemporaryFile file(path);
    errno = 0;
    if (!file.open()) return failure();
    errno = 0;
    if (saveStepRefused(path, SaveStep::Write) || file.write(bytes) != bytes.size() ||
        !syncedToDisk(file.handle())) {
        const QString reason = failure();
        file.cancelWriting();
        return reason;
    }
    if (saveStepRefused(path, SaveStep::Rename)) {
        file.cancelWriting();
        return fileFailureReason(EIO);
    }
    errno = 0;
    if (!file.commit()) return failure();
    tellWatcher(FileEvent::Renamed, path);
    syncFolderOf(path);
    return QString();
}

bool saveFile(const QString& path, const QByteArray& bytes) {
    return saveFileFailure(path, bytes).isEmpty();
}

namespace {

// The errno of the rename, 0 where it was made.
int renameError(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    tellWatcher(FileEvent::Renamed, to);
    syncFolderOf(to);
    return 0;
}

QString renameFailure(const QString& from, const QString& to) {
    const int error = renameError(from, to);
    return error ? fileFailureReason(error) : QString();
}

}  // namespace

namespace {

std::function<RefusedPlacing(const QString& to)>& refusedPlacing() {
    static std::function<RefusedPlacing(const QString& to)> refused;
    return refused;
}

RefusedPlacing refusedAt(const QString& to) {
    return refusedPlacing() ? refusedPlacing()(to) : RefusedPlacing::None;
}

// Whether the rename's flag is what the file system refused (rather than the rename itself).
bool flagRefused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<struct stat> statOf(const QByteArray& name) {
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) return std::nullopt;
    return status;
}

// All bytes from the handle's start, up to `most` of them; nothing where a read failed.
std::optional<QByteArray> bytesOf(int fd, qint64 most) {
    QByteArray bytes;
    char buffer[65536];
    for (off_t at = 0; bytes.size() <= most;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(buffer, got);
        at += got;
    }
    return bytes;
}

// A read-only handle on a plain file with a write lease on it. The kernel grants it only while no
// other handle on the file is open, in any process, and keeps it across the file's removal; a
// process that opens the file meanwhile waits until the lease ends, and the kernel breaks it.
class WriteLease {
  public:
    explicit WriteLease(const QByteArray& name)
        : fd_(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        // The break is told by a signal, SIGIO unless another is set, which would end the
        // program; SIGURG is one a process ignores unless it asks for it.
        held_ = fd_ >= 0 && ::fcntl(fd_, F_SETSIG, SIGURG) == 0 &&
                ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~WriteLease() {
        if (held_) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        if (fd_ >= 0) ::close(fd_);
    }
    WriteLease(const WriteLease&) = delete;
    WriteLease& operator=(const WriteLease&) = delete;

    int fd() const { return fd_; }
    // Granted, and no process has opened the file since.
    bool unbroken() const { return held_ && ::fcntl(fd_, F_GETLEASE) == F_WRLCK; }

  private:
    int fd_;
    bool held_ = false;
};

// Claims `to` by creating it exclusively, writes the bytes of `from` there and syncs them, and
// lets `from` go as `what` says. The errno, 0 where `to` holds the bytes; EEXIST where a file
// stands at `to`, or was saved there over the claimed one before it was written.
int copyExclusively(const QByteArray& source, const QString& to, Placing what) {
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(in, &status) == 0) bytes = bytesOf(in, status.st_size);
    ::close(in);
    if (!bytes) return EIO;
    const QByteArray target = QFile::encodeName(to);
    const int out =
        ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 07777);
    if (out < 0) return errno;
    tellWatcher(FileEvent::Claimed, to);
    bool written = true;
    for (qsizetype at = 0; written && at < bytes->size();) {
        const ssize_t put = ::write(out, bytes->constData() + at, bytes->size() - at);
        if (put < 0 && errno == EINTR) continue;
        written = put > 0;
        at += std::max<ssize_t>(put, 0);
    }
    written = written && syncedToDisk(out);
    struct stat claimed {};
    const bool standsThere =
        ::fstat(out, &claimed) == 0 && statOf(target) && sameFile(claimed, *statOf(target));
    ::close(out);
    // A file saved over the claimed one stands at `to` now: it stays, and the source with it.
    if (!standsThere) return EEXIST;
    if (!written) {
        ::unlink(target.constData());
        return EIO;
    }
    if (what == Placing::OwnFile)
        ::unlink(source.constData());
    else
        removeUnheldFile(QFile::decodeName(source), *bytes);
    return 0;
}

// The errno of putting `from` at `to` where nothing stands, 0 where it was put there.
int placingErrno(const QString& from, const QString& to, Placing what) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    const RefusedPlacing refused = refusedAt(to);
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
            tellWatcher(FileEvent::Linked, to);
            const std::optional<struct stat> linked = statOf(target), standing = statOf(source);
            if (linked && standing && sameFile(*linked, *standing)) ::unlink(source.constData());
            return 0;
        }
        if (errno != EPERM && !flagRefused(errno)) return errno;
    }
    if (what != Placing::ToOwnName) return copyExclusively(source, to, what);
    // A name only this program makes stays free from the look to the rename.
    if (statOf(target)) return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

}  // namespace

void setRefusedPlacing(std::function<RefusedPlacing(const QString& to)> refused) {
    refusedPlacing() = std::move(refused);
}

PlacedWhereNoneStood placeWhereNoneStands(const QString& from, const QString& to, Placing what,
                                          bool puttingBack) {
    if (!puttingBack && saveStepRefused(to, SaveStep::Rename)) return {fileFailureReason(EIO)};
    const int error = placingErrno(from, to, what);
    if (error != 0) return {fileFailureReason(error), error == EEXIST};
    // A file moved aside or put back needs no sync of its own: a power cut that undoes the move
    // leaves the file where the next opening or tidy looks for it and judges it again.
    if (what == Placing::ToOwnName || puttingBack) {
        tellWatcher(FileEvent::MovedAside, to);
        return {};
    }
    tellWatcher(FileEvent::Renamed, to);
    syncFolderOf(to);
    return {};
}

LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged) {
    const QByteArray name = QFile::encodeName(path);
    const std::optional<struct stat> standing = statOf(name);
    if (!standing) return errno == ENOENT ? LetGo::Removed : LetGo::Held;
    if (S_ISLNK(standing->st_mode)) return removeFile(path) ? LetGo::Removed : LetGo::Held;
    const WriteLease lease(name);
    if (!lease.unbroken()) return LetGo::Held;
    struct stat leased {};
    if (::fstat(lease.fd(), &leased) != 0 || !statOf(name) || !sameFile(leased, *statOf(name)))
        return LetGo::Changed;
    if (judged) {
        const std::optional<QByteArray> held = bytesOf(lease.fd(), judged->size());
        if (!held) return LetGo::Held;
        if (*held != *judged) return LetGo::Changed;
    }
    if (saveStepRefused(path, SaveStep::Remove) || !lease.unbroken()) return LetGo::Held;
    return ::unlink(name.constData()) == 0 ? LetGo::Removed : LetGo::Held;
}

PlacedWhereNoneStood copyWhereNoneStands(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return {fileFailureReason(EIO)};
    const QByteArray bytes = source.readAll();
    QTemporaryFile part(saveTemporaryTemplate(to));
    errno = 0;
    if (!part.open()) return {fileFailureReason(errno ? errno : EIO)};
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    errno = 0;
    if (saveStepRefused(to, SaveStep::Write) || part.write(bytes) != bytes.size() ||
        !part.flush() || !syncedToDisk(part.handle()))
        return {fileFailureReason(errno ? errno : EIO)};
    const PlacedWhereNoneStood placed = placeWhereNoneStands(part.fileName(), to, Placing::OwnFile);
    if (placed.failure.isEmpty()) part.setAutoRemove(false);  // it is the file now
    return placed;
}

QString renameOverFailure(const QString& written, const QString& path) {
    if (!syncedToDisk(written)) return fileFailureReason(EIO);
    return renameSavedFailure(written, path);
}

QString renameSavedFailure(const QString& saved, const QString& path) {
    if (saveStepRefused(path, SaveStep::Rename)) return fileFailureReason(EIO);
    return renameFailure(saved, path);
}

bool renameOver(const QString& written, const QString& path) {
    return renameOverFailure(written, path).isEmpty();
}

QString moveFileFailure(const QString& from, const QString& to) {
    const int error = renameError(from, to);
    if (error != EXDEV) return error ? fileFailureReason(error) : QString();
    // Another file system takes no rename: the file is copied there and synced, then removed
    // here only while no other process holds it and it holds the bytes copied; where it cannot
    // be removed the copy goes again, and the file stays where it was.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(EIO);
    const QByteArray bytes = source.readAll();
    source.close();
    if (const QString copied = saveFileFailure(to, bytes); !copied.isEmpty()) return copied;
    if (removeUnheldFile(from, bytes) == LetGo::Removed) {
        syncFolderOf(from);
        return QString();
    }
    QFile::remove(to);
    return fileFailureReason(EBUSY);
}

QString moveStepFailure(const QString& from, const QString& to) {
    return saveStepRefused(to, SaveStep::Rename) ? fileFailureReason(EIO)
                                                 : moveFileFailure(from, to);
}

bool moveFile(const QString& from, const QString& to) {
    return moveFileFailure(from, to).isEmpty();
}

QString saveWrittenFile(const QString& path,
                        const std::function<QString(const QString& written)>& write) {
    QTemporaryFile part(saveTemporaryTemplate(path));
    errno = 0;
    if (!part.open()) return fileFailureReason(errno);
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (saveStepRefused(path, SaveStep::Write)) return QStringLiteral("写入失败");
    if (const QString reason = write(part.fileName()); !reason.isEmpty()) return reason;
    errno = 0;
    if (!renameOver(part.fileName(), path))
        return errno ? fileFailureReason(errno) : QStringLiteral("无法替换原文件。");
    part.setAutoRemove(false);  // it is the file now
    return QString();
}

bool removeFile(const QString& path) {
    // A link is removed itself, even one that points nowhere.
    if (!QFile::exists(path) && !QFileInfo(path).isSymLink()) return true;
    return !saveStepRefused(path, SaveStep::Remove) && QFile::remove(path);
}

bool isPlainFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink();
}

QStringList plainFileNames(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            plain = ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(status.st_mode);
        }
        if (plain) names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

QString copyFileFailure(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(EIO);
    return saveFileFailure(to, source.readAll());
}

bool fileLinesAmong(const QString& path, const QStringList& among) {
    const std::optional<QStringList> own = readGbkLines(path);
    if (!own) return false;
    const QSet<QString> set(among.begin(), among.end());
    return std::ranges::all_of(*own, [&set](const QString& line) {
        return line.trimmed().isEmpty() || set.contains(line);
    });
}

QByteArray gbkTextBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return toGbk(text);
}

bool writeGbkLines(const QString& path, const QStringList& lines) {
    return saveFile(path, gbkTextBytes(lines));
}

FileSnapshot::FileSnapshot(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            kept_.push_back({path, file.readAll()});
        else
            kept_.push_back({path, std::nullopt});
    }
}

bool FileSnapshot::restore() const {
    bool restored = true;
    for (const Kept& file : kept_) {
        if (file.bytes)
            restored = saveFile(file.path, *file.bytes) && restored;
        else if (QFile::exists(file.path))
            restored = QFile::remove(file.path) && restored;
    }
    return restored;
}
