#include "storage/plain_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>

std::optional<struct stat> entryAt(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

// The real path of what stands at `path`, every link and ".." resolved as the kernel resolves
// them; nothing where a part of it is missing.
std::optional<QString> realPath(const QString& path) {
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real) return std::nullopt;
    const QString resolved = QFile::decodeName(real);
    ::free(real);
    return resolved;
}

// What the link at `path` holds, as written; nothing where no link stands there.
std::optional<QString> linkContent(const QString& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) return std::nullopt;
    return QFile::decodeName(QByteArray(target, length));
}

// An absolute path as the kernel takes it: the folders on the way resolved for real (links and
// ".." in them), its last name kept, since a link there is the next one to follow. Where a folder
// on the way is missing, what exists is resolved and the rest kept as spelled, so that a box can
// say where a link leads that leads nowhere. Never by removing ".." as text: ".." leaves the
// folder a link leads into, not the link.
QString resolvedFolders(const QString& path) {
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const bool endsInAName = !names.isEmpty() && names.last() != QStringLiteral("..") &&
                             names.last() != QStringLiteral(".");
    // A trailing slash asks for a folder: it stays, so that every later look asks for one too.
    const QString slash =
        path.endsWith(QLatin1Char('/')) && endsInAName ? QStringLiteral("/") : QString();
    for (qsizetype found = names.size() - (endsInAName ? 1 : 0); found > 0; --found) {
        const std::optional<QString> real =
            realPath(QLatin1Char('/') + names.first(found).join(QLatin1Char('/')));
        if (!real) continue;
        if (found == names.size()) return *real;
        const QString folder = *real == QStringLiteral("/") ? QString() : *real;
        return folder + QLatin1Char('/') + names.sliced(found).join(QLatin1Char('/')) + slash;
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/')) + slash;
}

}  // namespace

QString whereLinksLead(const QString& path) {
    // As many links as the kernel follows in one path.
    constexpr int kMostLinks = 40;
    QString at = path;
    for (int followed = 0; followed < kMostLinks; ++followed) {
        const std::optional<QString> target = linkContent(at);
        if (!target) break;
        // A relative target starts from the folder the link stands in, however that folder was
        // reached: resolvedFolders resolves it for real before a ".." leaves it.
        const QString link =
            at.startsWith(QLatin1Char('/')) ? at : QDir::currentPath() + QLatin1Char('/') + at;
        at = resolvedFolders(target->startsWith(QLatin1Char('/'))
                                 ? *target
                                 : link.left(link.lastIndexOf(QLatin1Char('/')) + 1) + *target);
    }
    return at;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sameInode(sa, sb);
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

std::optional<QByteArray> bytesFrom(int fd, qint64 most) {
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

std::optional<QByteArray> freshBytesFrom(int fd, qint64 most) {
    struct statx now {};
    ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &now);
    return bytesFrom(fd, most);
}

bool isPlainFile(const QString& path) {
    const std::optional<struct stat> entry = entryAt(path);
    return entry && S_ISREG(entry->st_mode);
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

std::optional<QByteArray> plainFileBytes(const QString& path, qint64 maxBytes) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytes)
        bytes = bytesFrom(fd, maxBytes);
    ::close(fd);
    if (bytes && bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

bool fileHolds(const QString& path, const QByteArray& bytes) {
    const std::optional<struct stat> entry = entryAt(path);
    if (!entry || !S_ISREG(entry->st_mode) || entry->st_size != bytes.size()) return false;
    const std::optional<QByteArray> held = plainFileBytes(path, bytes.size());
    return held && *held == bytes;
}
