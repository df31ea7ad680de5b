#include "app/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QWidget>

#include "app/users.h"
#include "desktop/ui_service.h"

namespace {
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
}

QString instanceServerName(const QString& programDir) {
    const QFileInfo info(programDir);
    const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("lotto3d-") + QString::fromLatin1(hash.toHex().left(16));
}

SingleInstance::SingleInstance(const QString& programDir, QObject* parent)
    : QObject(parent),
      name_(instanceServerName(programDir)),
      lock_(QDir(programDir).filePath(kLockFileName)) {
    // Only a dead owner makes the lock stale, never its age: the program may run for days.
    lock_.setStaleLockTime(0);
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

bool SingleInstance::acquire() {
    if (lock_.isLocked()) return true;
    // Only a lock held by a live copy means another copy runs. A lock that cannot be made at
    // all (a folder we may not write) guards nothing: go on rather than claim a second copy.
    if (!lock_.tryLock(0)) {
        if (lock_.error() != QLockFile::LockFailedError) return true;
        // A lock file that names no owner (cut short by a crash or a full disk) would keep
        // every later start out. Removing it fails while a running copy still holds it.
        qint64 pid = 0;
        QString host, app;
        if (lock_.getLockInfo(&pid, &host, &app) || !lock_.removeStaleLockFile() ||
            !lock_.tryLock(0))
            return false;
    }
    // The lock is ours, so a socket left by a crashed copy is stale.
    QLocalServer::removeServer(name_);
    server_.listen(name_);
    return true;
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
