#include "support/bind_mount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "support/privileges.h"

namespace {
// bindfs returns once the mount stands; its daemon serves it until the unmount. Why it failed,
// empty where it succeeded.
QString bindfsFailure(const QString& from, const QString& at, const QStringList& options) {
    QProcess bindfs;
    bindfs.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{from, at};
    if (!options.isEmpty()) arguments << QStringLiteral("-o") << options.join(QLatin1Char(','));
    bindfs.start(QStringLiteral("bindfs"), arguments);
    if (!bindfs.waitForFinished(30000))
        return QStringLiteral("bindfs did not run: ") + bindfs.errorString();
    if (bindfs.exitStatus() == QProcess::NormalExit && bindfs.exitCode() == 0) return QString();
    return QStringLiteral("bindfs failed: ") + QString::fromLocal8Bit(bindfs.readAll());
}

// Why no FUSE mount can be made here, beside privileges: a container without the device, a
// machine without bindfs.
QString fuseMissing() {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return missingHere(QStringLiteral("/dev/fuse"));
    if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
        return missingHere(QStringLiteral("bindfs"));
    return QString();
}
}  // namespace

BindMount::BindMount(const QString& from, const QString& at, Through through,
                     const QStringList& fuseOptions)
    : at_(at) {
    unavailable_ = through == Through::Fuse
                       ? realRootUnavailable(QStringLiteral("a folder mounted through bindfs"))
                       : mountingUnavailable();
    if (unavailable_.isEmpty() && through == Through::Fuse) unavailable_ = fuseMissing();
    if (!unavailable_.isEmpty()) return;
    if (!QDir().mkpath(from) || !QDir().mkpath(at)) {
        unavailable_ = QStringLiteral("the folders of the bind mount could not be made");
        return;
    }
    if (through == Through::Fuse) {
        unavailable_ = bindfsFailure(from, at, fuseOptions);
        mounted_ = unavailable_.isEmpty();
        return;
    }
    if (::mount(QFile::encodeName(from).constData(), QFile::encodeName(at).constData(), nullptr,
                MS_BIND, nullptr) != 0) {
        unavailable_ =
            QStringLiteral("bind mount refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

BindMount::~BindMount() {
    if (!mounted_) return;
    // A file a failed test left open keeps the mount busy: detach it anyway.
    if (::umount(QFile::encodeName(at_).constData()) != 0)
        ::umount2(QFile::encodeName(at_).constData(), MNT_DETACH);
}
