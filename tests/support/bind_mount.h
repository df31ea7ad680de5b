#pragma once
// A folder shown at a second place by a bind mount, for as long as it lives, as a sandbox shows a
// home's folders to the program: one file system, one device number at both places, yet the
// kernel renames nothing between the mount and the rest of that file system (EXDEV). Mounting
// needs root, or the test programs' own user namespace (support/privileges.h); elsewhere it is
// unavailable and says why. It is unmounted when it goes out of scope, however the test ended.
#include <QString>

class BindMount {
  public:
    // Shows the folder `from` at `at`; both are made where missing.
    BindMount(const QString& from, const QString& at);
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
