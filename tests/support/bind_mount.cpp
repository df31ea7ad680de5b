#include "support/bind_mount.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "support/privileges.h"

BindMount::BindMount(const QString& from, const QString& at) : at_(at) {
    unavailable_ = mountingUnavailable();
    if (!unavailable_.isEmpty()) return;
    if (!QDir().mkpath(from) || !QDir().mkpath(at)) {
        unavailable_ = QStringLiteral("the folders of the bind mount could not be made");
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
