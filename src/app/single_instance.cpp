#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QWidget>
#include <cerrno>
#include <climits>
#include <csignal>
#include <limits>

#include "app/users.h"
#include "desktop/ui_service.h"
#include "storage/plain_files.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

// The file name of the program a process of this machine runs; empty where /proc does not say
// (another user's process, no /proc).
QString programOf(qint64 pid) {
    char target[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length <= 0) return {};
    QString path = QFile::decodeName(QByteArray(target, int(length)));
    const QString replaced = QStringLiteral(" (deleted)");  // the program was updated since
    if (path.endsWith(replaced)) path.chop(replaced.size());
    return QFileInfo(path).fileName();
}

// QLockFile's own rule, which it acts on only where it can also lock the whole file: a record
// that names no holder, or names a process of this machine that has ended or runs another
// program, is held by no one.
bool holderIsGone(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program)) return true;
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
    if (pid > std::numeric_limits<pid_t>::max()) return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return true;
    const QString running = programOf(pid);
    return !running.isEmpty() && running != QFileInfo(program).fileName();
}
}  // namespace

QString instanceServerName(const QString& programDir) {
    const QFileInfo info(programDir);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lotto3d-") + QString::fromLatin1(hash.toHex().left(16));
}

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent),
      name_(instanceServerName(programDir)),
      namedLock_(QDir(programDir).filePath(kLockFileName)) {
    // Only a dead owner makes the lock stale, never its age: the program may run for days.
    namedLock_.setStaleLockTime(0);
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
    // The server first: once the lock is free, the next copy's server may take the name.
    server_.close();
    // The lock file stays: removed, it could be locked by a start that opened it just before
    // while the start after locks a new file of that name.
    if (kernelLock_ >= 0) ::close(kernelLock_);
}

bool SingleInstance::acquire() {
    if (kernelLock_ >= 0 || namedLock_.isLocked()) return true;
    switch (takeLock()) {
        case Lock::HeldElsewhere:
            return false;
        case Lock::CannotBeMade:
            // A lock that cannot be made at all (a folder we may not write) guards nothing: go
            // on rather than claim a second copy.
            return true;
        case Lock::Taken:
            break;
    }
    // The lock is ours, so a socket left by a crashed copy is stale.
    QLocalServer::removeServer(name_);
    server_.listen(name_);
    return true;
}

SingleInstance::Lock SingleInstance::takeLock() {
    // Never inherited by a program this one starts (an editor, the desktop's opener), which
    // would hold the lock past this copy's end.
    const int fd = ::open(QFile::encodeName(namedLock_.fileName()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return Lock::CannotBeMade;
    int locked = 0;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        // What an older version recorded there (a PID) tells nothing now, and would mislead
        // that version were it started again after this copy is killed.
        [[maybe_unused]] const int cleared = ::ftruncate(fd, 0);
        kernelLock_ = fd;
        return Lock::Taken;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Lock::HeldElsewhere;
    // ENOLCK, EINVAL, EOPNOTSUPP: this file system gives no whole-file lock.
    return takeNamedLock();
}

SingleInstance::Lock SingleInstance::takeNamedLock() {
    const auto tryOnce = [this] {
        if (namedLock_.tryLock(0)) return Lock::Taken;
        return namedLock_.error() == QLockFile::LockFailedError ? Lock::HeldElsewhere
                                                                : Lock::CannotBeMade;
    };
    if (const Lock first = tryOnce(); first != Lock::HeldElsewhere) return first;
    // QLockFile removes a record no one holds only under a whole-file lock, which is just what
    // this file system lacks: the record is judged here, and removed while it is the one judged.
    // The empty file the kernel lock's try may have made names no one.
    const QString path = namedLock_.fileName();
    const std::optional<struct stat> judged = entryAt(path);
    if (judged) {
        if (!holderIsGone(namedLock_)) return Lock::HeldElsewhere;
        const std::optional<struct stat> now = entryAt(path);
        if (now && sameInode(*judged, *now)) ::unlink(QFile::encodeName(path).constData());
    }
    return tryOnce();
}

bool SingleInstance::requestRaise(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool CheckExist(SingleInstance& instance) {
    if (instance.acquire()) return false;
    ui().message(QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!"),
                 QString(), MsgIcon::Critical, MsgButtons::Ok);
    instance.requestRaise();
    return true;
}

void raiseProgramWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = QApplication::activeWindow();
    if (!top)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::Popup) top = window;
    if (top) {
        top->raise();
        top->activateWindow();
    }
}
