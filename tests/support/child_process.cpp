#include "support/child_process.h"

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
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

// In the child: its surroundings made, the body's result; kNotMade + the step that failed.
int madeAndRun(Surroundings surroundings, const std::function<int()>& body) {
    switch (surroundings) {
        case Surroundings::OwnPidNamespace: {
            if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return kNotMade + 1;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return kNotMade + 2;
            // The first process forked after the unshare is the namespace's first.
            const pid_t first = ::fork();
            if (first < 0) return kNotMade + 3;
            if (first == 0) {
                if (::mount("proc", "/proc", "proc", 0, nullptr) != 0) ::_exit(kNotMade + 4);
                ::_exit(body());
            }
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
            return body();
        case Surroundings::AnotherUser: {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                return kNotMade + 1;
            return body();
        }
    }
    return kNotMade;
}

}  // namespace

ChildRun runInChild(Surroundings surroundings, const std::function<int()>& body) {
    if (const QString missing = privilegeMissing(surroundings); !missing.isEmpty())
        return {-1, missing};
    const pid_t pid = ::fork();
    if (pid < 0) return {-1, QStringLiteral("fork: %1").arg(std::strerror(errno))};
    if (pid == 0) ::_exit(madeAndRun(surroundings, body));
    const int status = waitFor(pid);
    if (status >= kNotMade && status < 128) return {status, whyNotMade(status)};
    if (status >= 128)
        return {status, QStringLiteral("the child was killed by signal %1").arg(status - 128)};
    return {status, QString()};
}

FolderForAnyone::FolderForAnyone() : dir_(QStringLiteral("/tmp/lotto3d-anyone-XXXXXX")) {
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
}
