#include "storage/save_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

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

// Where the path's links lead, as QSaveFile follows them; the path itself where it is no link
// or its links go round.
QString linkTarget(const QString& path) {
    QFileInfo file(path);
    int depth = 128;
    while (--depth > 0 && file.isSymLink()) file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}
}  // namespace

QString saveTemporaryPath(const QString& target, const QString& random) {
    const QFileInfo file(target);
    return QDir(file.path()).filePath(QLatin1Char('.') + file.fileName() + kSaveMark + random);
}

QString saveTemporaryTemplate(const QString& target) {
    return saveTemporaryPath(target, QString(kRandomLength, QLatin1Char('X')));
}

QString longestSaveTemporaryName(const QString& name) {
    return QFileInfo(saveTemporaryTemplate(name)).fileName();
}

QString saveTemporaryTarget(const QString& name) {
    const qsizetype stem = name.size() - kSaveMark.size() - kRandomLength;
    if (stem <= 1 || !name.startsWith(QLatin1Char('.')) ||
        QStringView(name).sliced(stem, kSaveMark.size()) != kSaveMark ||
        !isRandomPart(QStringView(name).last(kRandomLength)))
        return QString();
    return name.sliced(1, stem - 1);
}

SaveTemporaryFile::SaveTemporaryFile(const QString& path) : path_(path) {}

SaveTemporaryFile::~SaveTemporaryFile() { cancelWriting(); }

bool SaveTemporaryFile::open() {
    target_ = linkTarget(path_);
    const QByteArray target = QFile::encodeName(target_);
    struct stat standing {};
    const bool exists = ::stat(target.constData(), &standing) == 0;
    if (exists && S_ISDIR(standing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && ::access(target.constData(), W_OK) != 0) return false;
    // Nobody else may read the new bytes before they have the old file's permissions.
    const mode_t mode = exists ? 0600 : 0666;
    for (int tries = 0; tries < 100; ++tries) {
        const QString temporary = saveTemporaryPath(target_, randomPart());
        fd_ = ::open(QFile::encodeName(temporary).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = temporary;
            if (exists) ::fchmod(fd_, standing.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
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
}

bool SaveTemporaryFile::commit() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 || std::rename(QFile::encodeName(temporary_).constData(),
                                   QFile::encodeName(target_).constData()) != 0) {
        const int error = errno;
        cancelWriting();
        errno = error;
        return false;
    }
    temporary_.clear();
    return true;
}
