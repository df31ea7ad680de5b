#pragma once
// A test's body run in a child process made as the situation it stands for: a sandbox's own PID
// namespace (its own /proc shows only its own processes), a system without /proc, a user who is
// not root. The namespaces need root or the test programs' own user namespace, another user's
// identity real root (support/privileges.h). The body's result comes back as the child's exit
// status; nothing the child does reaches the test's own process but through the files.
#include <sys/types.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>

enum class Surroundings {
    OwnPidNamespace,  // a PID namespace and /proc of its own, as a sandbox starts a program
    Sandbox,          // the same, and a temporary folder of its own (TMPDIR on a tmpfs)
    // A sandbox that shows itself as another computer sharing this one's folders: a network of
    // its own (it sees none of this machine's abstract socket names), a host name, machine id
    // and boot id of its own.
    AnotherComputer,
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

// The same child while the test goes on: it runs until the body returns, or until it is killed
// (the child and every process of its namespace end with it) or goes out of scope.
class StartedChild {
  public:
    StartedChild(Surroundings surroundings, const std::function<int()>& body);
    ~StartedChild();
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;
    // Ends it at once, as SIGKILL does, and reaps it.
    void kill();
    // Waits for its end.
    ChildRun wait();

  private:
    pid_t pid_ = -1;
    pid_t bodyPid_ = -1;  // the process that runs the body, as this one sees it
    ChildRun result_;
    QTemporaryDir ownTemp_;
};

// A folder every user may write and reach, for a body run as another user: in /tmp, since the
// tests' own temporary folder is their user's alone. Removed with what it holds at its end.
class FolderForAnyone {
  public:
    FolderForAnyone();
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};
