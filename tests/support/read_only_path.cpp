#include "support/read_only_path.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "support/privileges.h"

namespace {
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

unsigned long lockedFlags(const QByteArray& path) {
    struct statvfs mounted {};
    if (::statvfs(path.constData(), &mounted) != 0) return 0;
    unsigned long flags = 0;
    if (mounted.f_flag & ST_NOSUID) flags |= MS_NOSUID;
    if (mounted.f_flag & ST_NODEV) flags |= MS_NODEV;
    if (mounted.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
    return flags;
}
}  // namespace

ReadOnlyPath::ReadOnlyPath(QString path) : path_(std::move(path)) {
    unavailable_ = mountingUnavailable();
    if (!unavailable_.isEmpty()) return;
    const QByteArray target = QFile::encodeName(path_);
    if (::mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        unavailable_ = QStringLiteral("bind mount of %1 refused: %2").arg(path_, systemError());
        return;
    }
    mounted_ = true;
    // A bind mount takes its flags only when mounted again, and in a user namespace it must keep
    // those of the mount it shows.
    if (::mount(nullptr, target.constData(), nullptr,
                MS_REMOUNT | MS_BIND | MS_RDONLY | lockedFlags(target), nullptr) != 0)
        unavailable_ =
            QStringLiteral("read-only remount of %1 refused: %2").arg(path_, systemError());
}

ReadOnlyPath::~ReadOnlyPath() {
    if (!mounted_) return;
    // A file a failed test left open keeps the mount busy: detach it anyway.
    const QByteArray target = QFile::encodeName(path_);
    if (::umount(target.constData()) != 0) ::umount2(target.constData(), MNT_DETACH);
}
