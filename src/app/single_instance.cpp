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
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "app/abstract_address.h"
#include "app/file_lock_reach.h"
#include "app/folder_identity.h"
#include "app/lock_record.h"
#include "app/name_holder.h"
#include "app/users.h"
#include "desktop/ui_service.h"
#include "storage/folder_file_system.h"
#include "storage/plain_files.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A record is a few short lines; more is none of this program's.
constexpr qint64 kMostRecordBytes = 4096;
// The length every record is written at (what a record says is far shorter).
constexpr qsizetype kRecordBytes = 512;
// How long a start on a folder other computers share waits before it reads its record back.
constexpr int kRecordSettleMs = 150;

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

// The record as the file's server holds it now.
std::optional<QByteArray> recordIn(int fd) { return freshBytesFrom(fd, kMostRecordBytes); }

// A refusal by a copy the lock on the file, or a record of this machine's, tells of: its owner
// unknown, it is asked forward as this player's.
Refusal aRunningCopy() { return {Refusal::By::RunningCopy, {}, {}, {}, {}}; }

int lockedOrError(int fd) {
    int locked = 0;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}
}  // namespace

QString instanceServerName(const QString& programDir) {
    if (const std::optional<QByteArray> id = folderIdMadeIfMissing(programDir))
        return QStringLiteral("lotto3d-") + QString::fromLatin1(*id);
    struct stat folder {};
    if (::stat(QFile::encodeName(programDir).constData(), &folder) == 0)
        return QStringLiteral("lotto3d-%1-%2")
            .arg(quint64(folder.st_dev), 0, 16)
            .arg(quint64(folder.st_ino), 0, 16);
    const QString path = QFileInfo(programDir).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lotto3d-") + QString::fromLatin1(hash.toHex().left(16));
}

QByteArray paddedLockRecord(const QByteArray& record) {
    return record + QByteArray(std::max<qsizetype>(0, kRecordBytes - record.size()), '\n');
}

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent),
      name_(instanceServerName(programDir)),
      programDir_(programDir),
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
    if (recordIn(lockFile_) == std::optional<QByteArray>(record_)) [[maybe_unused]]
        const int cleared = ::ftruncate(lockFile_, 0);
}

LockAnswer SingleInstance::acquire() {
    if (held_) return {};
    if (std::optional<Refusal> refusal = takeMachineName()) return {refusal};
    if (std::optional<Refusal> refusal = takeFileLock()) {
        releaseMachineName();
        return {refusal};
    }
    held_ = true;
    return {};
}

// Binding the name is the lock: the kernel refuses a second bind while the first socket lives
// and frees the name when its holder ends. The bound socket stays this copy's own for the
// session; the server listens on a duplicate, so the name never rests on the server alone.
std::optional<Refusal> SingleInstance::takeMachineName() {
    const int fd = unixSocket();
    const AbstractAddress address(name_);
    if (fd < 0 || ::bind(fd, address.get(), address.length) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (error == EADDRINUSE) return refusalByName(name_, holderOfAbstractName(name_));
        // Refused for another reason (a confining profile, no sockets at all): the file lock
        // alone keeps a second copy out.
        qWarning(
            "lotto3d: the name %s that keeps a second copy out cannot be bound (%s); only "
            "the lock file keeps one out",
            qPrintable(name_), std::strerror(error));
        return std::nullopt;
    }
    boundName_ = fd;
    // Listening only lets a second start ask this copy forward.
    if (::listen(fd, 8) == 0) {
        const int listening = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (listening >= 0 && !server_.listen(listening)) ::close(listening);
    }
    return std::nullopt;
}

void SingleInstance::releaseMachineName() {
    server_.close();
    if (boundName_ >= 0) ::close(boundName_);
    boundName_ = -1;
}

std::optional<Refusal> SingleInstance::takeFileLock() {
    const QByteArray path = QFile::encodeName(lockPath_);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    // Another user's file (a copy run as root): its lock and record are read all the same.
    const bool writable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    // No lock file can be made (a folder we may not write): the machine-wide name guards.
    if (fd < 0) return std::nullopt;
    // ENOLCK, EINVAL, EOPNOTSUPP: no whole-file lock here, and only the record tells.
    const int error = lockedOrError(fd);
    // A copy holds the lock on the file: over this mount, or on a computer the lock reaches.
    std::optional<Refusal> refusal = error == EWOULDBLOCK ? std::optional<Refusal>(aRunningCopy())
                                                          : copyElsewhereIn(recordIn(fd));
    if (refusal) {
        ::close(fd);
        return refusal;
    }
    lockFile_ = fd;
    record_ = paddedLockRecord(ownLockRecord());
    if (!writable || !writeRecord(fd, record_)) {
        record_.clear();
        return std::nullopt;
    }
    // Where no lock tells other computers of this copy, one that started at the same moment may
    // have written its record over this one's. On a local disk no other computer writes.
    const bool locksReachNoOtherComputer =
        flockIsThisComputersAlone(programDir_) || (error != 0 && onSharedFileSystem(lockPath_));
    if (!locksReachNoOtherComputer) return std::nullopt;
    refusal = recordReplaced();
    if (refusal) {
        record_.clear();
        ::close(lockFile_);
        lockFile_ = -1;
    }
    return refusal;
}

std::optional<Refusal> SingleInstance::copyElsewhereIn(
    const std::optional<QByteArray>& record) const {
    const std::optional<QString> host = record ? hostOfACopyElsewhere(*record) : std::nullopt;
    if (!host) return std::nullopt;
    return Refusal{Refusal::By::CopyElsewhere, {}, {}, *host, lockPath_};
}

// Two computers that start at one moment both find the file without a record and both write
// theirs: the later write stands. Each waits for the other's write to reach the server, then
// reads the file afresh (a new handle: a network client checks the file anew at its opening);
// the one whose record is gone gives way. A start held up longer than the wait between its read
// and its write is not seen so: both then run.
std::optional<Refusal> SingleInstance::recordReplaced() {
    ::fsync(lockFile_);
    ::usleep(kRecordSettleMs * 1000);
    const int fresh = ::open(QFile::encodeName(lockPath_).constData(), O_RDONLY | O_CLOEXEC);
    if (fresh < 0) return std::nullopt;
    const std::optional<QByteArray> now = recordIn(fresh);
    ::close(fresh);
    if (now == std::optional<QByteArray>(record_)) return std::nullopt;
    return copyElsewhereIn(now).value_or(aRunningCopy());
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
    const LockAnswer answer = instance.acquire();
    if (answer.held()) return false;
    ui().message(refusalText(*answer.refusal), QString(), MsgIcon::Critical, MsgButtons::Ok);
    if (asksTheCopyForward(*answer.refusal)) instance.requestRaise();
    return true;
}
