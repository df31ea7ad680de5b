// What a start refused by the one-copy lock tells the player, true to what holds the lock: this
// player's running copy (asked to come forward), another user's copy or process, a program that
// is not this one, a process the player cannot see, a copy on another computer. The holders run
// in processes of their own, as the player meets them.
#include "app/lock_refusal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <functional>

#include "app/abstract_address.h"
#include "app/single_instance.h"
#include "app/users.h"
#include "storage/shown_name.h"
#include "support/child_process.h"
#include "support/privileges.h"
#include "support/scripted_ui.h"
#include "support/waiting_copy.h"

namespace {

const QString kPlainRefusal =
    QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");

TEST(LockRefusal, TheBoxSaysWhatWasFound) {
    using By = Refusal::By;
    const NameHolder li{42, 1000, QStringLiteral("li"), QStringLiteral("python3"), false};
    const NameHolder unread{0, 1000, QStringLiteral("li"), QString(), false};
    const struct {
        Refusal refusal;
        QString text;
    } rows[] = {
        {{By::RunningCopy, "lotto3d-x", {}, {}, {}}, kPlainRefusal},
        {{By::AnotherUsersCopy, "lotto3d-x", li, {}, {}},
         "此程序已经由用户 li 执行（进程 42），无法重复执行本程序。"},
        {{By::AnotherUsersProcess, "lotto3d-x", unread, {}, {}},
         "本程序的运行标记 lotto3d-x 已被用户 li 的一个进程占用（可能是该用户正在运行的本程序），"
         "无法重复执行本程序。"},
        {{By::AnotherProgram, "lotto3d-x", li, {}, {}},
         "本程序无法启动：用户 li 的进程 42（python3）不是本程序，却占用了本程序的运行标记 "
         "lotto3d-x。请结束该进程后再启动本程序。"},
        {{By::UnseenProcess, "lotto3d-x", {}, {}, {}},
         "本程序无法启动：本程序的运行标记 lotto3d-x 被一个您无权查看的进程占用，它不是您正在运行的"
         "本程序（可能属于其他用户）。请该进程的用户或系统管理员结束它后再启动本程序。"},
        {{By::CopyElsewhere, {}, {}, "pc2", "/p/lotto3d.lock"},
         kPlainRefusal + "\n\n本程序正在计算机 pc2 上运行。如果它并没有在运行，请删除文件 " +
             shownPath("/p/lotto3d.lock") + " 后再启动本程序。"},
        {{By::CopyElsewhere, {}, {}, {}, "/p/lotto3d.lock"},
         kPlainRefusal +
             "\n\n本程序正在另一台计算机（锁文件没有记下它的名称）上运行。如果它并没有"
             "在运行，请删除文件 " +
             shownPath("/p/lotto3d.lock") + " 后再启动本程序。"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(refusalText(row.refusal).toStdString(), row.text.toStdString());
        EXPECT_EQ(asksTheCopyForward(row.refusal), row.refusal.by == By::RunningCopy)
            << row.text.toStdString();
    }
}

// What holds the name, as a player meets it.
enum class Program {
    ThisOne,       // this test program itself
    ARenamedCopy,  // a byte-for-byte copy of it under another name
    AnotherOne,    // sleep
};
struct Holding {
    const char* what;
    bool asNobody;
    bool listens;
    Program program;
};

// A process that holds `name` as `how` says, for as long as it lives. Where it listens, a
// process of its own keeps a handle on the socket, to take once the start is done whatever
// request came to it.
class NameHeld {
  public:
    NameHeld(const QString& name, const Holding& how, const QString& renamedCopy) {
        // The holder tells it is ready by a byte, or, where it runs another program, by the
        // pipe's closing as that program replaces the test's.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe(done_) != 0 || ::pipe(asked_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::_exit(hold(name, how, renamedCopy, ready[1]));
        }
        ::close(ready[1]);
        ::close(done_[0]);
        ::close(asked_[1]);
        char go = 0;
        const ssize_t told = pid_ > 0 ? ::read(ready[0], &go, 1) : -1;
        ready_ = told == 1 || (told == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0);
        ::close(ready[0]);
    }
    // Ends the holder, and waits for the process that took its requests to end, so that the
    // name is free again.
    ~NameHeld() {
        ::close(done_[1]);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        char ignored = 0;
        while (::read(asked_[0], &ignored, 1) > 0) {
        }
        ::close(asked_[0]);
    }
    bool ready() const { return ready_; }
    pid_t pid() const { return pid_; }
    // Once the start is done: whether a request to come forward reached the holder.
    bool askedForward() {
        ::close(done_[1]);
        done_[1] = -1;
        char asked = 0;
        return ::read(asked_[0], &asked, 1) == 1 && asked == 1;
    }

  private:
    // In the child: the name bound (and listened on), then the program run.
    int hold(const QString& name, const Holding& how, const QString& renamedCopy, int ready) {
        // Only the test's own ends of the pipes tell it: the start is done, a request came.
        ::close(done_[1]);
        ::close(asked_[0]);
        const passwd* nobody = how.asNobody ? ::getpwnam("nobody") : nullptr;
        if (how.asNobody &&
            (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
            return 1;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const AbstractAddress address(name);
        if (::bind(fd, address.get(), address.length) != 0) return 2;
        if (how.listens) {
            if (::listen(fd, 8) != 0) return 3;
            if (::fork() == 0) {
                ::close(ready);
                ::_exit(takeRequests(fd));
            }
            ::close(fd);
        }
        ::close(done_[0]);
        ::close(asked_[1]);
        switch (how.program) {
            case Program::ThisOne:
                if (::write(ready, "r", 1) != 1) return 4;
                ::pause();
                return 0;
            case Program::ARenamedCopy:
                ::setenv(kOnlyWaitVariable, "1", 1);
                ::execl(QFile::encodeName(renamedCopy).constData(), "lotto3d-2", nullptr);
                return 5;
            case Program::AnotherOne:
                ::execlp("sleep", "sleep", "30", nullptr);
                return 6;
        }
        return 7;
    }
    // Waits for the start to be done, then reads every connection that came.
    int takeRequests(int fd) {
        char ignored = 0;
        [[maybe_unused]] const ssize_t done = ::read(done_[0], &ignored, 1);
        char asked = 0;
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        while (true) {
            const int connection = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
            if (connection < 0) break;
            char request[16] = {};
            if (::recv(connection, request, sizeof request - 1, 0) > 0 &&
                QByteArray(request).contains("raise"))
                asked = 1;
            ::close(connection);
        }
        return ::write(asked_[1], &asked, 1) == 1 ? 0 : 1;
    }

    pid_t pid_ = -1;
    bool ready_ = false;
    int done_[2] = {-1, -1};
    int asked_[2] = {-1, -1};
};

// A byte-for-byte copy of this test program under another name, runnable by anyone.
QString renamedCopyIn(const FolderForAnyone& folder) {
    const QString copy = folder.filePath(QStringLiteral("lotto3d-2"));
    if (!QFile::copy(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), copy)) return {};
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther);
    return copy;
}

}  // namespace

// The start runs as this user (root here, who sees every process) or as an ordinary player; the
// name is held by this player's renamed copy, by another user's copy, by another program, or by
// a process the player cannot see. Only this player's copy is asked forward.
TEST(LockRefusal, EachHolderOfTheNameIsToldAsItIs) {
    ASSERT_EQ(realRootUnavailable(QStringLiteral("another user's processes")), QString());
    const FolderForAnyone folder;
    const QString programDir = QFileInfo(folder.filePath(kLockFileName)).path();
    const QString name = instanceServerName(programDir);
    const QString renamedCopy = renamedCopyIn(folder);
    ASSERT_FALSE(renamedCopy.isEmpty());
    const auto byPid = [](pid_t pid) { return QStringLiteral("进程 %1").arg(pid); };

    const auto anotherUsersCopy = [&](pid_t pid) {
        return QStringLiteral("此程序已经由用户 nobody 执行（%1），无法重复执行本程序。")
            .arg(byPid(pid));
    };
    const auto anotherProgram = [&](pid_t pid) {
        return QStringLiteral(
                   "本程序无法启动：用户 root 的%1（sleep）不是本程序，却占用了本程序的"
                   "运行标记 %2。请结束该进程后再启动本程序。")
            .arg(byPid(pid), name);
    };
    const struct {
        Holding holding;
        std::function<QString(pid_t)> text;
        bool askedForward;
    } asThisUser[] = {
        {{"this player's copy under another name", false, true, Program::ARenamedCopy},
         [&](pid_t) { return kPlainRefusal; },
         true},
        {{"another user's copy, listening", true, true, Program::ThisOne}, anotherUsersCopy, false},
        {{"another user's copy, only bound", true, false, Program::ThisOne},
         anotherUsersCopy,
         false},
        {{"another program, listening", false, true, Program::AnotherOne}, anotherProgram, false},
        {{"another program, only bound", false, false, Program::AnotherOne}, anotherProgram, false},
    };
    ScriptedUi ui;
    for (const auto& row : asThisUser) {
        NameHeld held(name, row.holding, renamedCopy);
        ASSERT_TRUE(held.ready()) << row.holding.what;
        ui.messages.clear();
        SingleInstance start(programDir);
        EXPECT_TRUE(CheckExist(start)) << row.holding.what;
        ASSERT_EQ(ui.messages.size(), 1u) << row.holding.what;
        EXPECT_EQ(ui.messages[0].text.toStdString(), row.text(held.pid()).toStdString())
            << row.holding.what;
        if (row.holding.listens) {
            EXPECT_EQ(held.askedForward(), row.askedForward) << row.holding.what;
        }
    }

    // An ordinary player cannot read root's program, nor see the handles of a process of root's
    // that only binds the name.
    const struct {
        Holding holding;
        std::function<QString(pid_t)> text;
    } asPlayer[] = {
        {{"root's process, listening", false, true, Program::ThisOne},
         [&](pid_t pid) {
             return QStringLiteral(
                        "本程序的运行标记 %1 已被用户 root 的%2占用（可能是该用户正在"
                        "运行的本程序），无法重复执行本程序。")
                 .arg(name, byPid(pid));
         }},
        {{"root's process, only bound", false, false, Program::ThisOne},
         [&](pid_t) {
             return QStringLiteral(
                        "本程序无法启动：本程序的运行标记 %1 被一个您无权查看的进程"
                        "占用，它不是您正在运行的本程序（可能属于其他用户）。请该进程"
                        "的用户或系统管理员结束它后再启动本程序。")
                 .arg(name);
         }},
    };
    for (const auto& row : asPlayer) {
        NameHeld held(name, row.holding, renamedCopy);
        ASSERT_TRUE(held.ready()) << row.holding.what;
        const QString expected = row.text(held.pid());
        const ChildRun run = runInChild(Surroundings::AnotherUser, [&] {
            SingleInstance start(programDir);
            const LockAnswer answer = start.acquire();
            if (answer.held()) return 1;
            const QString text = refusalText(*answer.refusal);
            if (text == expected) return 0;
            std::fprintf(stderr, "told: %s\n", qPrintable(text));
            return 2;
        });
        EXPECT_EQ(run.failure, QString()) << row.holding.what;
        EXPECT_EQ(run.status, 0) << row.holding.what;
    }
}
