#include "storage/save_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <optional>

#include "storage/plain_files.h"

namespace {
const QString kSaveMark = QStringLiteral(".lotto3d.");
constexpr int kRandomLength = 6;

bool isRandomPart(QStringView random) {
    for (const QChar c : random)
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')) &&
            !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    return random.size() == kRandomLength;
}

QString randomPart() {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString random;
    for (int i = 0; i < kRandomLength; ++i)
        random += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    return random;
}

QString temporaryName(const QString& stem, const QString& random) {
    return QLatin1Char('.') + stem + kSaveMark + random;
}

// The name /proc gives an open file, by which an unnamed one is linked into its folder.
QByteArray handlePath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// Whether the unnamed file the handle is on can be given a name: only through /proc, which a
// chroot or a container may lack.
bool nameable(int fd) {
    struct stat byHandle {
    }, byName{};
    return ::fstat(fd, &byHandle) == 0 && ::stat(handlePath(fd).constData(), &byName) == 0 &&
           byHandle.st_ino == byName.st_ino && byHandle.st_dev == byName.st_dev;
}
}  // namespace

QString saveTemporaryPath(const QString& target, const QString& random) {
    const QFileInfo file(target);
    // A name the file system takes: a file whose own name leaves too little room gives the
    // temporary file as much of its name as fits.
    QString stem = file.fileName();
    while (!stem.isEmpty() && QFile::encodeName(temporaryName(stem, random)).size() > NAME_MAX)
        stem.chop(stem.back().isLowSurrogate() && stem.size() > 1 ? 2 : 1);
    return QDir(file.path()).filePath(temporaryName(stem, random));
}

QString longestSaveTemporaryName(const QString& name) {
    return temporaryName(name, QString(kRandomLength, QLatin1Char('X')));
}

QString saveTemporaryTarget(const QString& name) {
    const qsizetype stem = name.size() - kSaveMark.size() - kRandomLength;
    if (stem <= 1 || !name.startsWith(QLatin1Char('.')) ||
        QStringView(name).sliced(stem, kSaveMark.size()) != kSaveMark ||
        !isRandomPart(QStringView(name).last(kRandomLength)))
        return QString();
    return name.sliced(1, stem - 1);
}

namespace {
// Makes a new file of the program's temporary names for `target` by `make`, which makes one at
// the path it is given and says whether it did; false with errno set where none could be made.
bool makeUnderTemporaryName(const QString& target, QString& made,
                            const std::function<bool(const QByteArray& path)>& make) {
    for (int tries = 0; tries < 100; ++tries) {
        const QString path = saveTemporaryPath(target, randomPart());
        if (make(QFile::encodeName(path))) {
            made = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The mode a save's new file is made with. Where it replaces a file, nobody else may read the new
// bytes before they have that file's permissions (givePermissions): it is made private. A new
// one gets what the process's umask leaves.
mode_t creationMode(const std::optional<struct stat>& standing) { return standing ? 0600 : 0666; }

void givePermissions(int fd, const std::optional<struct stat>& standing) {
    if (standing) ::fchmod(fd, standing->st_mode & 07777);
}

std::optional<struct stat> standingAt(const QByteArray& target) {
    struct stat standing {};
    if (::stat(target.constData(), &standing) != 0) return std::nullopt;
    return standing;
}

// Takes the save's lock on the file `fd` is on, held while a handle on it is open.
bool lockForTheSave(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The program's temporary file for `target`, made with `mode`: its descriptor, or -1.
int createUnderTemporaryName(const QString& target, QString& made, mode_t mode) {
    int fd = -1;
    makeUnderTemporaryName(target, made, [&fd, mode](const QByteArray& path) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return fd >= 0;
    });
    return fd;
}
}  // namespace

int createSaveTemporary(const QString& target, QString& made) {
    const std::optional<struct stat> standing = standingAt(QFile::encodeName(target));
    const int fd = createUnderTemporaryName(target, made, creationMode(standing));
    if (fd >= 0) {
        lockForTheSave(fd);
        givePermissions(fd, standing);
    }
    return fd;
}

SaveTemporaryFile::SaveTemporaryFile(const QString& path) : path_(path) {}

SaveTemporaryFile::~SaveTemporaryFile() { cancelWriting(); }

bool SaveTemporaryFile::open() {
    target_ = whereLinksLead(path_);  // as QSaveFile follows them
    const QByteArray target = QFile::encodeName(target_);
    const std::optional<struct stat> standing = standingAt(target);
    if (standing && S_ISDIR(standing->st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (standing && ::access(target.constData(), W_OK) != 0) return false;
    // An unnamed file first, as QSaveFile makes one: a process ended before the commit leaves
    // nothing. A file system without them (network, user-space and FAT-like ones), or a system
    // without /proc to name one by, gets a file under a temporary name from the start.
    fd_ = ::open(QFile::encodeName(QFileInfo(target_).path()).constData(),
                 O_TMPFILE | O_WRONLY | O_CLOEXEC, creationMode(standing));
    if (fd_ >= 0 && !nameable(fd_)) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) fd_ = createUnderTemporaryName(target_, temporary_, creationMode(standing));
    if (fd_ < 0) return false;
    // The lock outlasts fd_, which is closed before the rename to learn of a late write error.
    if (lockForTheSave(fd_)) lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    givePermissions(fd_, standing);
    return true;
}

qint64 SaveTemporaryFile::write(const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = ::write(fd_, bytes.constData() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            return -1;
        }
        written += wrote;
    }
    return written;
}

void SaveTemporaryFile::cancelWriting() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    unlock();
}

void SaveTemporaryFile::unlock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

bool SaveTemporaryFile::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    // An unnamed file takes a temporary name for the rename, which only replaces by name.
    const QByteArray unnamed = handlePath(fd_);
    const bool named =
        !temporary_.isEmpty() ||
        makeUnderTemporaryName(target_, temporary_, [&unnamed](const QByteArray& path) {
            return ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, path.constData(),
                            AT_SYMLINK_FOLLOW) == 0;
        });
    int error = named ? 0 : errno;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (error == 0 && closed != 0) error = errno;
    if (error == 0 && std::rename(QFile::encodeName(temporary_).constData(),
                                  QFile::encodeName(target_).constData()) != 0)
        error = errno;
    if (error != 0) {
        cancelWriting();
        errno = error;
        return false;
    }
    temporary_.clear();
    unlock();
    return true;
}
