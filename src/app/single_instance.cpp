#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "app/lock_record.h"
#include "app/users.h"
#include "desktop/ui_service.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A record is a few short lines; more is none of this program's.
constexpr qint64 kMostRecordBytes = 4096;

// The name in the abstract namespace: a zero byte, then the name, and no more (the kernel counts
// every byte of the length given).
struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
    explicit AbstractAddress(const QString& name) {
        const QByteArray bytes = name.toUtf8().left(sizeof(address.sun_path) - 1);
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// Never inherited by a program this one starts (an editor, the desktop's opener), which would
// hold the lock past this copy's end.
int unixSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Writes the record over what the file held, with no moment where the file is empty; a file cut
// short by a kill decides nothing all the same.
bool writeRecord(int fd, const QByteArray& record) {
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t written = ::pwrite(fd, record.constData() + done, record.size() - done, done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return ::ftruncate(fd, record.size()) == 0;
}

int lockedOrError(int fd) {
    int locked = 0;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}
}  // namespace

QString instanceServerName(const QString& programDir) {
    struct stat folder {};
    if (::stat(QFile::encodeName(programDir).constData(), &folder) == 0)
        return QStringLiteral("lotto3d-%1-%2")
            .arg(quint64(folder.st_dev), 0, 16)
            .arg(quint64(folder.st_ino), 0, 16);
    const QString path = QFileInfo(programDir).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lotto3d-") + QString::fromLatin1(hash.toHex().left(16));
}

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent),
      name_(instanceServerName(programDir)),
      lockPath_(QDir(programDir).filePath(kLockFileName)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            // A request that came in with the hang-up may have had no readyRead of its own.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                readRequest(socket);
                socket->deleteLater();
            });
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            readRequest(socket);  // the request may have arrived with the connection
        }
    });
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (socket->bytesAvailable() > 0 && socket->readAll().contains(kRaiseRequest))
        emit raiseRequested();
}

SingleInstance::~SingleInstance() {
    clearOwnRecord();
    releaseMachineName();
    // The lock file stays: removed, it could be locked by a start that opened it just before
    // while the start after locks a new file of that name.
    if (lockFile_ >= 0) ::close(lockFile_);
}

// A copy on another computer goes by the record: a copy ended in order leaves none behind.
void SingleInstance::clearOwnRecord() {
    if (lockFile_ < 0 || record_.isEmpty()) return;
    if (bytesFrom(lockFile_, kMostRecordBytes) == std::optional<QByteArray>(record_))
        [[maybe_unused]]
        const int cleared = ::ftruncate(lockFile_, 0);
}

bool SingleInstance::acquire() {
    if (held_) return true;
    lockFileToRemove_.clear();
    if (!takeMachineName()) return false;
    if (!takeFileLock()) {
        releaseMachineName();
        return false;
    }
    held_ = true;
    return true;
}

// Binding the name is the lock: the kernel refuses a second bind while the first socket lives
// and frees the name when its holder ends.
bool SingleInstance::takeMachineName() {
    const int fd = unixSocket();
    // No socket at all: the file lock alone guards.
    if (fd < 0) return true;
    const AbstractAddress address(name_);
    if (::bind(fd, address.get(), address.length) != 0) {
        const int error = errno;
        ::close(fd);
        return error != EADDRINUSE;
    }
    // Bound, the name is ours; listening only lets a second start ask this copy forward.
    if (::listen(fd, 8) == 0 && server_.listen(fd)) return true;
    boundName_ = fd;
    return true;
}

void SingleInstance::releaseMachineName() {
    server_.close();
    if (boundName_ >= 0) ::close(boundName_);
    boundName_ = -1;
}

bool SingleInstance::takeFileLock() {
    const QByteArray path = QFile::encodeName(lockPath_);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    // Another user's file (a copy run as root): its lock and record are read all the same.
    const bool writable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // No lock file can be made (a folder we may not write): the machine-wide name guards.
    if (fd < 0) return true;
    const int error = lockedOrError(fd);
    if (error == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    if (error != 0) {
        // ENOLCK, EINVAL, EOPNOTSUPP: no whole-file lock here; only a whole record of a copy on
        // another computer sharing the folder keeps this start out.
        const std::optional<QByteArray> record = bytesFrom(fd, kMostRecordBytes);
        if (record && hostOfACopyElsewhere(*record)) {
            ::close(fd);
            lockFileToRemove_ = lockPath_;
            return false;
        }
    }
    lockFile_ = fd;
    record_ = ownLockRecord();
    if (!writable || !writeRecord(fd, record_)) record_.clear();
    return true;
}

bool SingleInstance::requestRaise(int timeoutMs) {
    const int fd = unixSocket();
    if (fd < 0) return false;
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const AbstractAddress address(name_);
    bool sent = ::connect(fd, address.get(), address.length) == 0;
    if (sent) {
        const ssize_t written =
            ::send(fd, kRaiseRequest.constData(), kRaiseRequest.size(), MSG_NOSIGNAL);
        sent = written == kRaiseRequest.size();
    }
    ::close(fd);
    return sent;
}

bool CheckExist(SingleInstance& instance) {
    if (instance.acquire()) return false;
    QString text = QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");
    if (!instance.lockFileToRemove().isEmpty())
        text += QStringLiteral("\n\n如果本程序并没有在运行，请删除文件 %1 后再启动本程序。")
                    .arg(shownPath(instance.lockFileToRemove()));
    ui().message(text, QString(), MsgIcon::Critical, MsgButtons::Ok);
    instance.requestRaise();
    return true;
}
