#include "support/read_only_path.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

ReadOnlyPath::ReadOnlyPath(QString path) : path_(std::move(path)) {
    permissions_ = QFile::permissions(path_);
    QFile::setPermissions(path_,
                          permissions_ & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                           QFileDevice::WriteGroup | QFileDevice::WriteOther));
    if (geteuid() == 0) immutable_ = setImmutable(true);
}

ReadOnlyPath::~ReadOnlyPath() {
    if (immutable_) setImmutable(false);
    QFile::setPermissions(path_, permissions_);
}

bool ReadOnlyPath::setImmutable(bool on) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool ReadOnlyPath::refusesWrites() const {
    if (QFileInfo(path_).isDir()) {
        QTemporaryFile probe(path_ + QStringLiteral("/probe"));
        return !probe.open();
    }
    QFile probe(path_);
    return !probe.open(QIODevice::Append);
}
