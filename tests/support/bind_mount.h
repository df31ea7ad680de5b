#pragma once
// A folder shown at a second place for as long as it lives, as a sandbox or a network shows it:
// - by the kernel's bind mount, as a sandbox shows a home's folders to the program: one file
//   system, one device number at both places, yet the kernel renames nothing between the mount
//   and the rest of that file system (EXDEV). Needs root, or the test programs' own user
//   namespace (support/privileges.h);
// - through a user-space file system (bindfs, a FUSE one), as a computer mounts a network folder:
//   each such mount keeps the kernel's whole-file locks (flock) of its own, so two mounts of one
//   folder stand for two computers whose locks no server sees. Needs real root, /dev/fuse and
//   bindfs; `fuseOptions` go to the mount (attr_timeout=60 keeps what it learnt of a file's size
//   and times for a minute, as a network client may).
// Elsewhere it is unavailable and says why. It is unmounted when it goes out of scope, however
// the test ended.
#include <QString>
#include <QStringList>

class BindMount {
  public:
    enum class Through { Kernel, Fuse };
    // Shows the folder `from` at `at`; both are made where missing.
    BindMount(const QString& from, const QString& at, Through through = Through::Kernel,
              const QStringList& fuseOptions = {});
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    // Empty when mounted; otherwise why there is no such mount here.
    const QString& unavailable() const { return unavailable_; }
    const QString& path() const { return at_; }

  private:
    QString at_;
    QString unavailable_;
    bool mounted_ = false;
};
