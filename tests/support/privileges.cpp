#include "support/privileges.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

QString& namespaceFailure() {
    static QString failure;
    return failure;
}

struct Note {
    QString reason;
    bool failedBefore = false;
};
Note& note() {
    static Note current;
    return current;
}

// Only the first reason counts, and only while nothing failed for another one.
QString noted(const QString& reason) {
    if (note().reason.isEmpty()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        note() = {reason, test && test->result()->Failed()};
    }
    return reason;
}

bool writeFile(const char* path, const QByteArray& text) {
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Root of the machine's own user namespace: the identity map of every user ID.
bool realRoot() {
    if (::geteuid() != 0) return false;
    QFile map(QStringLiteral("/proc/self/uid_map"));
    if (!map.open(QIODevice::ReadOnly)) return true;  // no /proc here: no namespace known
    return map.readAll().simplified() == "0 0 4294967295";
}

// Qt's runtime folder is named after the user, who is root in the namespace: the user's own
// stays the one used, not a root's that may stand in the temporary folder already.
void keepUsersRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const passwd* user = ::getpwuid(::getuid());
    const QString folder =
        QDir::tempPath() + QStringLiteral("/runtime-") +
        (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::getuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || errno == EEXIST)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

}  // namespace

void enterOwnNamespacesUnlessRoot() {
    if (::geteuid() == 0) return;
    keepUsersRuntimeFolder();
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        namespaceFailure() =
            QStringLiteral("this system refuses an ordinary user a user namespace (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The groups must be given up before a group map may be written unprivileged.
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map", "0 " + uid + " 1") ||
        !writeFile("/proc/self/gid_map", "0 " + gid + " 1")) {
        namespaceFailure() = QStringLiteral("the user namespace's ID maps could not be written");
        return;
    }
    // The tests' mounts stay in this process's namespace.
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

QString mountingUnavailable() {
    if (::geteuid() == 0) return QString();
    return noted(namespaceFailure().isEmpty()
                     ? QStringLiteral("mounting needs root")
                     : QStringLiteral("mounting needs root, or a user namespace, and ") +
                           namespaceFailure());
}

QString realRootUnavailable(const QString& what) {
    if (realRoot()) return QString();
    return noted(what + QStringLiteral(" needs real root"));
}

QString missingHere(const QString& what) {
    return noted(what + QStringLiteral(" is missing here"));
}

QString notRunReason() { return note().failedBefore ? QString() : note().reason; }

void forgetNotRunReason() { note() = {}; }
