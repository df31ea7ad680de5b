#pragma once
// Real file systems on disk images, each mounted over a folder of the test's for as long as it
// lives. A loop device needs real root, as in CI; elsewhere a disk is unavailable and says why.
#include <QString>
#include <QTemporaryDir>

enum class ImageKind {
    // ext2 with 128-byte inodes, as older disks, FAT and some network shares keep times: whole
    // seconds, and no birth time. A file rewritten within the second keeps its change time there.
    WholeSeconds,
    // ext4 as a desktop's disk: times to the nanosecond and a birth time.
    Ext4,
};

class ImageDisk {
  public:
    // Mounts a fresh file system of `bytes` over the folder at mountPoint, which must exist.
    ImageDisk(const QString& mountPoint, qint64 bytes, ImageKind kind);
    ~ImageDisk();
    ImageDisk(const ImageDisk&) = delete;
    ImageDisk& operator=(const ImageDisk&) = delete;

    // Empty when mounted; otherwise why there is no such disk here.
    const QString& unavailable() const { return unavailable_; }

    // Sets the times of the files at these paths on the disk back by `seconds` (modified,
    // changed, read), as files left untouched that long have them: the change time no program
    // can set. The disk is unmounted for it and mounted again, so no file on it may be open then.
    // Why it failed; empty where it did not.
    QString setTimesBack(const QStringList& paths, qint64 seconds);

    // Unmounts the disk, leaving the empty folder it was mounted over, and waits for its loop
    // device to let the image go. No file on it may be open then. Why it failed; empty where it
    // did not.
    QString unplug();
    // Mounts the unplugged disk again through another loop device, as a disk plugged into another
    // port comes back: the same file system under another device number. Why it failed.
    QString plugInAgain();

  private:
    QString image() const;
    QString mount();

    QTemporaryDir imageFolder_;
    QString mountPoint_;
    QString unavailable_;
    bool mounted_ = false;
    QString lastLoop_;  // the loop device the disk was last unplugged from
};

// The disk of whole-second times.
class WholeSecondDisk : public ImageDisk {
  public:
    WholeSecondDisk(const QString& mountPoint, qint64 bytes)
        : ImageDisk(mountPoint, bytes, ImageKind::WholeSeconds) {}
};

// The change time of a file: seconds and nanoseconds; {-1, -1} where there is no file.
struct ChangeTime {
    long long seconds = -1;
    long long nanoseconds = -1;
    bool operator==(const ChangeTime&) const = default;
};
ChangeTime changeTime(const QString& path);
