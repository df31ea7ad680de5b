#include "support/read_only_path.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }
}  // namespace

ReadOnlyPath::ReadOnlyPath(QString path) : path_(std::move(path)) {
    if (::geteuid() != 0) {
        unavailable_ = QStringLiteral("a read-only mount needs root");
        return;
    }
    const QByteArray target = QFile::encodeName(path_);
    if (::mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        unavailable_ = QStringLiteral("bind mount of %1 refused: %2").arg(path_, systemError());
        return;
    }
    mounted_ = true;
    // A bind mount takes its flags only when mounted again.
    if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0)
        unavailable_ =
            QStringLiteral("read-only remount of %1 refused: %2").arg(path_, systemError());
}

ReadOnlyPath::~ReadOnlyPath() {
    if (!mounted_) return;
    // A file a failed test left open keeps the mount busy: detach it anyway.
    const QByteArray target = QFile::encodeName(path_);
    if (::umount(target.constData()) != 0) ::umount2(target.constData(), MNT_DETACH);
}
