#pragma once
// A real file system whose times are whole seconds (ext2 with 128-byte inodes, as older disks,
// FAT and some network shares keep them), mounted over a folder of the test's for as long as it
// lives: a file rewritten within the second keeps its change time there. A loop device needs
// real root, as in CI; elsewhere it is unavailable and says why.
#include <QString>
#include <QTemporaryDir>

class WholeSecondDisk {
  public:
    // Mounts a fresh file system of `bytes` over the folder at mountPoint, which must exist.
    WholeSecondDisk(const QString& mountPoint, qint64 bytes);
    ~WholeSecondDisk();
    WholeSecondDisk(const WholeSecondDisk&) = delete;
    WholeSecondDisk& operator=(const WholeSecondDisk&) = delete;

    // Empty when mounted; otherwise why there is no such disk here.
    const QString& unavailable() const { return unavailable_; }

    // Sets the times of the files at these paths on the disk back by `seconds` (modified,
    // changed, read), as files left untouched that long have them: the change time no program
    // can set. The disk is unmounted for it and mounted again, so no file on it may be open then.
    // Why it failed; empty where it did not.
    QString setTimesBack(const QStringList& paths, qint64 seconds);

  private:
    QString mount();

    QTemporaryDir imageFolder_;
    QString mountPoint_;
    QString unavailable_;
    bool mounted_ = false;
};

// The change time of a file: seconds and nanoseconds; {-1, -1} where there is no file.
struct ChangeTime {
    long long seconds = -1;
    long long nanoseconds = -1;
    bool operator==(const ChangeTime&) const = default;
};
ChangeTime changeTime(const QString& path);
