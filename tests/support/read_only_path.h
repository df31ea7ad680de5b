#pragma once
// A file or folder this process cannot write, even as root (as tests run in CI): its write
// permissions are taken away and, where the process may, the file system's immutable flag
// is set. Both are undone on destruction.
#include <QFileDevice>
#include <QString>

class ReadOnlyPath {
  public:
    explicit ReadOnlyPath(QString path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // Whether a write really fails here (a file system without the flag may let root write).
    bool refusesWrites() const;

  private:
    bool setImmutable(bool on) const;

    QString path_;
    QFileDevice::Permissions permissions_;
    bool immutable_ = false;
};
