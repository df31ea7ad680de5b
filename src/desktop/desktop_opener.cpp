/*
 * Hands a file or address to an external opener process and turns its exit into a yes or no. A
 * local event loop waits until the process finishes, fails or runs out of patience; after that the
 * process is either deleted here or left to delete itself.
 */
#include "desktop/desktop_opener.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "desktop/busy_cursor.h"

QString desktopOpener() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

bool openWithDesktop(const QUrl& url, const QString& opener, std::chrono::milliseconds patience) {
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // Owned by itself once it outlives the wait: it ends when the program it runs ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    const BusyCursor busy;
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    process->start();
    // A failure to start can be reported inside start(), when the loop is not yet running and
    // quit() has no effect; waiting then would last the full patience.
    if (process->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (process->state() == QProcess::NotRunning) {
        // The error is tested too, since a process that never started has no exit status of its
        // own to tell.
        const bool opened = process->error() == QProcess::UnknownError &&
                            process->exitStatus() == QProcess::NormalExit &&
                            process->exitCode() == 0;
        delete process;
        return opened;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}
