#pragma once
// A file or folder this process cannot write, even as root (as tests run in CI): the path is
// mounted over itself read-only, so every write through it fails as on a read-only disk
// (EROFS). Mounting needs root, or the test programs' own user namespace (support/privileges.h);
// elsewhere it is unavailable and says why. Unmounted on destruction, however the test ended.
#include <QString>

class ReadOnlyPath {
  public:
    explicit ReadOnlyPath(QString path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // Empty when the path is read-only; otherwise why it could not be made so.
    const QString& unavailable() const { return unavailable_; }

  private:
    QString path_;
    QString unavailable_;
    bool mounted_ = false;
};
