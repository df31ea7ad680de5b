#include "support/child_process.h"

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "support/privileges.h"

namespace {

// Codes the child ends with where it could not be made; a body returns below them.
constexpr int kNotMade = 120;

QString whyNotMade(int status) {
    return QStringLiteral("the child could not be made (step %1)").arg(status - kNotMade);
}

// Why this process may not make such a child, before it tries; empty where it may.
QString privilegeMissing(Surroundings surroundings) {
    if (surroundings == Surroundings::AnotherUser)
        return realRootUnavailable(QStringLiteral("taking the user nobody's part"));
    return mountingUnavailable();
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What another computer's files say of it: a machine id and a boot id unlike this machine's.
constexpr const char* kBootIdFile = "/proc/sys/kernel/random/boot_id";
constexpr const char* kOtherBoot = "0c0ffee0-0000-4000-8000-000000000002\n";
constexpr const char* kOtherMachine = "0c0ffee000004000800000000000000b\n";

// `system` shows `content`, written to `own` and bound over it, where it exists.
bool covered(const QByteArray& own, const char* system, const char* content) {
    if (::access(system, F_OK) != 0) return true;
    QFile file(QString::fromLocal8Bit(own));
    return file.open(QIODevice::WriteOnly) && file.write(content) > 0 && file.flush() &&
           ::mount(own.constData(), system, nullptr, MS_BIND, nullptr) == 0;
}

// The machine id is systemd's file, which a sandbox covers; D-Bus's older one only stands in
// where that is missing.
bool showAnotherMachine(const QByteArray& ownTemp) {
    const char* machineFile =
        ::access("/etc/machine-id", F_OK) == 0 ? "/etc/machine-id" : "/var/lib/dbus/machine-id";
    return ::sethostname("another-computer", 16) == 0 &&
           covered(ownTemp + "/machine-id", machineFile, kOtherMachine);
}

// In the child: its surroundings made, the body's result; kNotMade + the step that failed.
// `ownTemp` is the folder a sandbox's tmpfs covers; the process that runs the body is told on
// `bodyPid`, so that a kill reaches it.
int madeAndRun(Surroundings surroundings, const QByteArray& ownTemp, int bodyPid,
               const std::function<int()>& body) {
    const auto tell = [bodyPid](pid_t pid) {
        [[maybe_unused]] const ssize_t told = ::write(bodyPid, &pid, sizeof pid);
        ::close(bodyPid);
    };
    switch (surroundings) {
        case Surroundings::OwnPidNamespace:
        case Surroundings::Sandbox:
        case Surroundings::AnotherComputer: {
            const bool elsewhere = surroundings == Surroundings::AnotherComputer;
            const int spaces = elsewhere ? CLONE_NEWNET | CLONE_NEWUTS : 0;
            if (::unshare(CLONE_NEWPID | CLONE_NEWNS | spaces) != 0) return kNotMade + 1;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return kNotMade + 2;
            if (surroundings != Surroundings::OwnPidNamespace) {
                if (::mount("tmpfs", ownTemp.constData(), "tmpfs", 0, "size=1m") != 0)
                    return kNotMade + 5;
                ::setenv("TMPDIR", ownTemp.constData(), 1);
            }
            if (elsewhere && !showAnotherMachine(ownTemp)) return kNotMade + 6;
            // The first process forked after the unshare is the namespace's first; it ends with
            // this one, and every process of the namespace with it.
            const pid_t first = ::fork();
            if (first < 0) return kNotMade + 3;
            if (first == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::mount("proc", "/proc", "proc", 0, nullptr) != 0) ::_exit(kNotMade + 4);
                if (elsewhere && !covered(ownTemp + "/boot_id", kBootIdFile, kOtherBoot))
                    ::_exit(kNotMade + 7);
                ::_exit(body());
            }
            tell(first);
            return waitFor(first);
        }
        case Surroundings::NoProc:
            if (::unshare(CLONE_NEWNS) != 0) return kNotMade + 1;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return kNotMade + 2;
            // In a user namespace the mounts it was given cannot be taken away, only covered:
            // an empty /proc is what such a system shows.
            if (::umount2("/proc", MNT_DETACH) != 0 &&
                ::mount("none", "/proc", "tmpfs", MS_RDONLY, "size=4k") != 0)
                return kNotMade + 3;
            tell(::getpid());
            return body();
        case Surroundings::AnotherUser: {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return kNotMade + 1;
            tell(::getpid());
            return body();
        }
    }
    return kNotMade;
}

ChildRun runOf(int status) {
    if (status >= kNotMade && status < 128) return {status, whyNotMade(status)};
    if (status >= 128)
        return {status, QStringLiteral("the child was killed by signal %1").arg(status - 128)};
    return {status, QString()};
}

}  // namespace

ChildRun runInChild(Surroundings surroundings, const std::function<int()>& body) {
    return StartedChild(surroundings, body).wait();
}

StartedChild::StartedChild(Surroundings surroundings, const std::function<int()>& body) {
    if (const QString missing = privilegeMissing(surroundings); !missing.isEmpty()) {
        result_ = {-1, missing};
        return;
    }
    const QByteArray ownTemp = QFile::encodeName(ownTemp_.path());
    int bodyPid[2];
    if (::pipe2(bodyPid, O_CLOEXEC) != 0) {
        result_ = {-1, QStringLiteral("pipe: %1").arg(std::strerror(errno))};
        return;
    }
    pid_ = ::fork();
    if (pid_ < 0) result_ = {-1, QStringLiteral("fork: %1").arg(std::strerror(errno))};
    if (pid_ == 0) {
        ::close(bodyPid[0]);
        ::_exit(madeAndRun(surroundings, ownTemp, bodyPid[1], body));
    }
    ::close(bodyPid[1]);
    // Nothing comes where the child could not be made: the pipe closes with it.
    if (pid_ > 0 && ::read(bodyPid[0], &bodyPid_, sizeof bodyPid_) != sizeof bodyPid_)
        bodyPid_ = -1;
    ::close(bodyPid[0]);
}

StartedChild::~StartedChild() { kill(); }

void StartedChild::kill() {
    if (pid_ <= 0) return;
    // The body's process first: the first of a PID namespace takes every other with it, and
    // once the child has reaped it, nothing of the body holds anything.
    if (bodyPid_ > 0)
        ::kill(bodyPid_, SIGKILL);
    else
        ::kill(pid_, SIGKILL);
    wait();
}

ChildRun StartedChild::wait() {
    if (pid_ > 0) {
        result_ = runOf(waitFor(pid_));
        pid_ = -1;
    }
    return result_;
}

FolderForAnyone::FolderForAnyone() : dir_(QStringLiteral("/tmp/lotto3d-anyone-XXXXXX")) {
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
}
