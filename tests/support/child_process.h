#pragma once
// A test's body run in a child process made as the situation it stands for: a sandbox's own PID
// namespace (its own /proc shows only its own processes), a system without /proc, a user who is
// not root. The namespaces need root or the test programs' own user namespace, another user's
// identity real root (support/privileges.h). The body's result comes back as the child's exit
// status; nothing the child does reaches the test's own process but through the files.
#include <QString>
#include <QTemporaryDir>
#include <functional>

enum class Surroundings {
    OwnPidNamespace,  // a PID namespace and /proc of its own, as a sandbox starts a program
    NoProc,           // no /proc mounted, as in a chroot or a bare container
    AnotherUser,      // the user "nobody" rather than root
};

// The child's exit status: the body's return value, or an explanation in `failure` where the
// child could not be made (not privileged enough, a kernel without namespaces) or was killed.
struct ChildRun {
    int status = -1;
    QString failure;
};
ChildRun runInChild(Surroundings surroundings, const std::function<int()>& body);

// A folder every user may write and reach, for a body run as another user: in /tmp, since the
// tests' own temporary folder is their user's alone. Removed with what it holds at its end.
class FolderForAnyone {
  public:
    FolderForAnyone();
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};
