/*
 * Reads a program folder's id from its file, and where that file is missing creates it with a
 * random id and reads it back. The creating step reports no result; the closing read alone decides
 * the answer, so a start that lost the exclusive creation gets whatever the other one has written.
 */
#include "app/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "app/users.h"
#include "storage/plain_files.h"

namespace {
constexpr qsizetype kIdDigits = 32;

bool isId(const QByteArray& text) {
    if (text.size() != kIdDigits) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

QByteArray newId() {
    quint32 words[kIdDigits / 8];
    // 32 digits / 8 gives four 32-bit words, 16 random bytes, which toHex writes as 32 lowercase
    // digits, the form isId accepts.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

std::optional<QByteArray> idIn(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    const std::optional<QByteArray> bytes = freshBytesFrom(fd, 4 * kIdDigits);
    ::close(fd);
    if (!bytes) return std::nullopt;
    // Drops the newline makeId appends; isId wants exactly 32 characters.
    const QByteArray id = bytes->trimmed();
    return isId(id) ? std::optional<QByteArray>(id) : std::nullopt;
}

// Made whole in one write right after its exclusive creation; readable by every user, whatever
// the umask, since another user's copy over the folder must know it by the same id.
void makeId(const QByteArray& path) {
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return;
    ::fchmod(fd, 0644);
    const QByteArray line = newId() + '\n';
    // A failed or short write needs no handling here, since idIn rejects fewer than 32 digits.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::optional<QByteArray> folderIdMadeIfMissing(const QString& programDir) {
    const QByteArray path = QFile::encodeName(QDir(programDir).filePath(kFolderIdFileName));
    if (const std::optional<QByteArray> id = idIn(path)) return id;
    // Only a missing file is made; one that exists without a valid id is left untouched.
    if (::access(path.constData(), F_OK) == 0 || errno != ENOENT) return std::nullopt;
    makeId(path);
    return idIn(path);
}
