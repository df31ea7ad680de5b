#include "storage/plain_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

std::optional<struct stat> entryAt(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString whereLinksLead(const QString& path) {
    // As many links as the kernel follows in one path.
    constexpr int kMostLinks = 40;
    QFileInfo file(path);
    for (int followed = 0; followed < kMostLinks && file.isSymLink(); ++followed)
        file.setFile(file.symLinkTarget());
    return file.filePath();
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
