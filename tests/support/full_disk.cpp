/*
 * Mounts a tmpfs on a temporary folder and uses up its space with one filler file. The constructor
 * leaves either a mounted disk or a reason in unavailable_, and mounted_ decides whether there is
 * anything to unmount.
 */
#include "support/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "support/privileges.h"

SmallDisk::SmallDisk(qint64 bytes) {
    unavailable_ = mountingUnavailable();
    if (!unavailable_.isEmpty()) return;
    if (!mountPoint_.isValid()) {
        unavailable_ = QStringLiteral("no temporary folder for the mount point");
        return;
    }
    // Kept as a member, since mountAnew mounts with the same options again.
    options_ = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (!mount()) {
        unavailable_ = QStringLiteral("mount of a tmpfs refused: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (!mounted_) return;
    // A file a failed test left open keeps the disk busy: detach it anyway.
    if (::umount(QFile::encodeName(path()).constData()) != 0)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool SmallDisk::mount() {
    return ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0,
                   options_.constData()) == 0;
}

bool SmallDisk::mountAnew() {
    if (!mounted_ || ::umount(QFile::encodeName(path()).constData()) != 0) return false;
    // The old contents went with the unmount. Where the new mount fails, mounted_ turns false and
    // the destructor leaves the folder alone.
    mounted_ = mount();
    return mounted_;
}

QString SmallDisk::fillerPath() const { return QDir(path()).filePath(QStringLiteral(".filler")); }

bool SmallDisk::fill(qint64 leaveFree) {
    const int fd = ::open(QFile::encodeName(fillerPath()).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Ever smaller writes take the last partly used page too.
    static const QByteArray block(1 << 20, '\0');
    // A size is repeated until it no longer fits, then halved: 1048576, 524288 and so on down to
    // 1, where halving gives 0 and ends the loop. Another error than a full disk ends it early.
    for (qsizetype size = block.size(); size > 0;) {
        const ssize_t written = ::write(fd, block.constData(), static_cast<size_t>(size));
        if (written < 0 && errno != ENOSPC) break;
        if (written <= 0) size /= 2;
    }
    const bool full = freeBytes() == 0;
    struct stat filler {};
    // Room is given back by cutting the filler's end: 1048576 bytes with leaveFree 4096 become
    // 1044480.
    const bool left = full && ::fstat(fd, &filler) == 0 &&
                      (leaveFree == 0 || ::ftruncate(fd, filler.st_size - leaveFree) == 0);
    ::close(fd);
    return left && freeBytes() == leaveFree;
}

void SmallDisk::makeRoom() { QFile::remove(fillerPath()); }

qint64 SmallDisk::freeBytes() const {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(path()).constData(), &info) != 0) return -1;
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}
