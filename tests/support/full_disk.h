#pragma once
// A real small file system for a test (tmpfs), which the test fills to its last byte and
// empties again. Mounting needs root, or the test programs' own user namespace
// (support/privileges.h); elsewhere it is unavailable and says why. It is unmounted when it goes
// out of scope, however the test ended.
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when mounted; otherwise why there is no small disk here.
    const QString& unavailable() const { return unavailable_; }
    QString path() const { return mountPoint_.path(); }

    // A filler file takes every byte left but `leaveFree` (whole pages); false when it could
    // not be brought to that.
    bool fill(qint64 leaveFree = 0);
    // The filler file removed: the space is back.
    void makeRoom();
    // Unmounts the disk and mounts a new empty one of the same size at the same place, as a
    // stick or a share is mounted again; false where either failed.
    bool mountAnew();
    qint64 freeBytes() const;

  private:
    bool mount();
    QString fillerPath() const;

    QTemporaryDir mountPoint_;
    QByteArray options_;
    QString unavailable_;
    bool mounted_ = false;
};
