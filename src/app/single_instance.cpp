#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QWidget>
#include <cerrno>
#include <optional>

#include "app/lock_record.h"
#include "app/users.h"
#include "desktop/ui_service.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"
#include "storage/where_none_stands.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// A record is a few short lines; more is none of this program's.
constexpr qint64 kMostRecordBytes = 4096;

// Writes this process's record over what the file held, with no moment where the file is empty:
// a start that reads it meanwhile would have nothing to judge by.
bool writeRecord(int fd) {
    const QByteArray record = ownLockRecord();
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t written = ::pwrite(fd, record.constData() + done, record.size() - done, done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return ::ftruncate(fd, record.size()) == 0;
}

std::optional<QByteArray> recordAt(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> bytes = bytesFrom(fd, kMostRecordBytes);
    ::close(fd);
    return bytes;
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
    // The server first: once the lock is free, the next copy's server may take the name.
    server_.close();
    // The lock file stays, its record naming a process that has ended: removed, it could be
    // locked by a start that opened it just before while the start after locks a new file of
    // that name.
    if (kernelLock_ >= 0) ::close(kernelLock_);
}

bool SingleInstance::acquire() {
    if (kernelLock_ >= 0 || heldByRecord_) return true;
    lockFileToRemove_.clear();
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
    const QByteArray path = QFile::encodeName(lockPath_);
    // A few rounds: a file whose holder ended is moved away, and the next round makes a new one.
    for (int round = 0; round < 3; ++round) {
        // A file made here is this start's own; one that stands was another's and is judged.
        // Never inherited by a program this one starts (an editor, the desktop's opener), which
        // would hold the lock past this copy's end.
        bool made = true;
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
            // Another user's file (a copy run as root): its lock and record are read all the same.
            if (fd < 0 && errno == EACCES)
                fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0 && errno == ENOENT) continue;
        }
        if (fd < 0) return Lock::CannotBeMade;
        int locked = 0;
        do locked = ::flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked == 0) {
            // The record tells a start that is refused the kernel lock (a network file system's
            // lock service not answering for a moment) that this copy runs. Written or not, the
            // kernel lock is the rule wherever it is granted.
            [[maybe_unused]] const bool recorded = writeRecord(fd);
            kernelLock_ = fd;
            return Lock::Taken;
        }
        if (errno == EWOULDBLOCK) {
            ::close(fd);
            return Lock::HeldElsewhere;
        }
        // ENOLCK, EINVAL, EOPNOTSUPP: no whole-file lock here, the record is all there is.
        if (const std::optional<Lock> lock = takeByRecord(fd, made)) return *lock;
    }
    lockFileToRemove_ = lockPath_;
    return Lock::HeldElsewhere;
}

// Closes the handle. Nothing where the file named an ended holder and was moved away: the next
// round makes a new one.
std::optional<SingleInstance::Lock> SingleInstance::takeByRecord(int fd, bool made) {
    struct stat judged {};
    const bool looked = ::fstat(fd, &judged) == 0;
    if (made) {
        const bool recorded = writeRecord(fd);
        ::close(fd);
        if (recorded) {
            heldByRecord_ = true;
            return Lock::Taken;
        }
        // Left empty, the file would keep every later start out: it goes while it is the one
        // made here. A lock that cannot be written guards nothing.
        const std::optional<struct stat> now = entryAt(lockPath_);
        if (looked && now && sameInode(judged, *now))
            ::unlink(QFile::encodeName(lockPath_).constData());
        return Lock::CannotBeMade;
    }
    const std::optional<QByteArray> record = bytesFrom(fd, kMostRecordBytes);
    ::close(fd);
    // A record that shows no ended holder, or the running copy's answer, keeps this start out.
    if (!looked || !record || judgeLockRecord(*record) != LockHolder::Gone ||
        runningCopyAnswers()) {
        lockFileToRemove_ = lockPath_;
        return Lock::HeldElsewhere;
    }
    // Taken aside in one rename, then judged again: a start that wrote its record meanwhile
    // gets its file back where it was.
    const QString aside =
        QDir(QFileInfo(lockPath_).path())
            .filePath(QStringLiteral(".%1.ended-%2-%3")
                          .arg(kLockFileName)
                          .arg(QCoreApplication::applicationPid())
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    if (::rename(QFile::encodeName(lockPath_).constData(), QFile::encodeName(aside).constData()) !=
        0) {
        if (errno == ENOENT) return std::nullopt;
        lockFileToRemove_ = lockPath_;
        return Lock::HeldElsewhere;
    }
    const std::optional<struct stat> moved = entryAt(aside);
    if (moved && sameInode(judged, *moved) && recordAt(aside) == record) {
        ::unlink(QFile::encodeName(aside).constData());
        return std::nullopt;
    }
    placeWhereNoneStands(aside, lockPath_, Placing::ProgramsFileToPlayersName, true);
    lockFileToRemove_ = lockPath_;
    return Lock::HeldElsewhere;
}

// A live copy listens under the folder's name: a witness where the record names a process this
// one cannot see (another sandbox's) and that sandbox shares the temporary folder.
bool SingleInstance::runningCopyAnswers() {
    QLocalSocket socket;
    socket.connectToServer(name_);
    return socket.waitForConnected(1000);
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
    QString text = QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");
    if (!instance.lockFileToRemove().isEmpty())
        text += QStringLiteral("\n\n如果本程序并没有在运行，请删除文件 %1 后再启动本程序。")
                    .arg(shownPath(instance.lockFileToRemove()));
    ui().message(text, QString(), MsgIcon::Critical, MsgButtons::Ok);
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
