#include "support/whole_second_disk.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <ctime>

#include "support/privileges.h"

namespace {

// Runs a program to its end; why it failed, empty where it succeeded. What it printed goes to
// `output` where one is given.
QString runFailure(const QString& program, const QStringList& arguments,
                   QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not run: ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(process.readAll() + process.readAllStandardError());
    if (output) *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return QString();
}

// The loop device that still reads and writes the image ("/dev/loop3"), empty where none does:
// the kernel lets one go a while after the unmount that clears it, writing what it caches back
// into the image meanwhile.
QString loopHolding(const QString& image) {
    const QString real = QFileInfo(image).canonicalFilePath();
    for (const QString& device : QDir(QStringLiteral("/sys/block")).entryList({"loop*"})) {
        QFile backing(QStringLiteral("/sys/block/%1/loop/backing_file").arg(device));
        if (backing.open(QIODevice::ReadOnly) &&
            QString::fromLocal8Bit(backing.readAll()).trimmed() == real)
            return QStringLiteral("/dev/") + device;
    }
    return QString();
}

// Attaches the image to the first free loop device; its name, empty where none was attached.
QString attachLoop(const QString& image, QString& failure) {
    QString device;
    failure = runFailure(QStringLiteral("losetup"),
                         {QStringLiteral("--find"), QStringLiteral("--show"), image}, &device);
    return failure.isEmpty() ? device : QString();
}

void detachLoop(const QString& device) {
    runFailure(QStringLiteral("losetup"), {QStringLiteral("--detach"), device});
}

}  // namespace

ImageDisk::ImageDisk(const QString& mountPoint, qint64 bytes, ImageKind kind)
    : mountPoint_(mountPoint) {
    unavailable_ =
        realRootUnavailable(QStringLiteral("a disk image mounted through a loop device"));
    if (!unavailable_.isEmpty()) return;
    if (!imageFolder_.isValid()) {
        unavailable_ = QStringLiteral("no temporary folder for the disk image");
        return;
    }
    QFile file(image());
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        unavailable_ = QStringLiteral("no room for the disk image");
        return;
    }
    file.close();
    unavailable_ = kind == ImageKind::WholeSeconds
                       ? runFailure(QStringLiteral("mkfs.ext2"),
                                    {QStringLiteral("-q"), QStringLiteral("-F"),
                                     QStringLiteral("-I"), QStringLiteral("128"), image()})
                       : runFailure(QStringLiteral("mkfs.ext4"),
                                    {QStringLiteral("-q"), QStringLiteral("-F"), image()});
    if (unavailable_.isEmpty()) unavailable_ = mount();
    mounted_ = unavailable_.isEmpty();
}

QString ImageDisk::mount() {
    return runFailure(QStringLiteral("mount"),
                      {QStringLiteral("-o"), QStringLiteral("loop"), image(), mountPoint_});
}

QString ImageDisk::image() const { return imageFolder_.filePath(QStringLiteral("disk.img")); }

QString ImageDisk::unplug() {
    if (!mounted_)
        return unavailable_.isEmpty() ? QStringLiteral("the disk is not mounted") : unavailable_;
    mounted_ = false;
    lastLoop_ = loopHolding(image());
    if (QString failure = runFailure(QStringLiteral("umount"), {mountPoint_}); !failure.isEmpty())
        return failure;
    for (int wait = 0; wait < 500 && !loopHolding(image()).isEmpty(); ++wait) QThread::msleep(10);
    return QString();
}

QString ImageDisk::plugInAgain() {
    if (mounted_ || !unavailable_.isEmpty()) return QStringLiteral("the disk was not unplugged");
    QString failure;
    QString device = attachLoop(image(), failure);
    // The first free device is most likely the one just let go: held while the next is taken.
    if (device == lastLoop_) {
        const QString next = attachLoop(image(), failure);
        detachLoop(device);
        device = next;
    }
    if (device.isEmpty()) return failure;
    failure = runFailure(QStringLiteral("mount"), {device, mountPoint_});
    // Detached now, the mounted device goes with the unmount, as one `mount -o loop` set up does.
    detachLoop(device);
    mounted_ = failure.isEmpty();
    return failure;
}

QString ImageDisk::setTimesBack(const QStringList& paths, qint64 seconds) {
    if (!mounted_) return unavailable_;
    // By inode number, which names a file to debugfs whatever its path holds.
    QByteArray script;
    const QByteArray back = '@' + QByteArray::number(qint64(::time(nullptr)) - seconds);
    for (const QString& path : paths) {
        struct stat file {};
        if (::stat(QFile::encodeName(path).constData(), &file) != 0)
            return QStringLiteral("no file at ") + path;
        for (const char* time : {"mtime", "ctime", "atime"})
            script += "sif <" + QByteArray::number(qulonglong(file.st_ino)) + "> " + time + ' ' +
                      back + '\n';
    }
    const QString commands = imageFolder_.filePath(QStringLiteral("times"));
    QFile file(commands);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return QStringLiteral("the commands could not be written");
    file.close();
    // Written only once the loop device is gone, or what it writes back undoes the change.
    if (QString failure = unplug(); !failure.isEmpty()) return failure;
    QString failure = runFailure(QStringLiteral("debugfs"),
                                 {QStringLiteral("-w"), QStringLiteral("-f"), commands, image()});
    if (const QString mounted = mount(); mounted.isEmpty())
        mounted_ = true;
    else
        return failure + mounted;
    // debugfs says nothing through its exit status of a command it refused.
    for (const QString& path : paths) {
        struct stat file {};
        if (::stat(QFile::encodeName(path).constData(), &file) != 0 ||
            file.st_ctim.tv_sec > back.mid(1).toLongLong())
            return failure + QStringLiteral("the times of %1 were not set back").arg(path);
    }
    return failure;
}

ImageDisk::~ImageDisk() {
    if (!mounted_) return;
    // The loop device goes with the mount (mount sets it to clear itself).
    if (!runFailure(QStringLiteral("umount"), {mountPoint_}).isEmpty())
        ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
}

ChangeTime changeTime(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return {};
    return {file.st_ctim.tv_sec, file.st_ctim.tv_nsec};
}
