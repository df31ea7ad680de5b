// One running copy per program folder, and the second start's request to come forward: told by
// the kernel's lock on the lock file, or where the file system gives none, by the process the
// file's record names.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <optional>

#include "app/lock_record.h"
#include "app/users.h"
#include "support/child_process.h"
#include "support/network_folder.h"
#include "support/scripted_ui.h"

// How the program folder's file system locks a whole file: as the kernel does, or not at all
// (flock refused with this error, as some network and user-space file systems refuse it).
struct Locking {
    const char* name;
    int flockError;
};
void PrintTo(const Locking& locking, std::ostream* out) { *out << locking.name; }

class SingleInstanceLocking : public ::testing::TestWithParam<Locking> {
  protected:
    void SetUp() override {
        if (GetParam().flockError != 0) withoutLocks_.emplace(GetParam().flockError);
    }
    bool kernelLocks() const { return GetParam().flockError == 0; }
    QString lockPath() const { return QDir(dir_.path()).filePath(kLockFileName); }

    QTemporaryDir dir_;

  private:
    std::optional<WithoutFileLocks> withoutLocks_;
};

namespace {

// A process that has ended: a child of this one, already reaped.
qint64 endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A record as this process writes it, with lines changed: 0 the PID, 2 the host, 4 the boot, 5
// the start time, 6 the PID namespace.
QByteArray recordWith(const std::vector<std::pair<int, QByteArray>>& changes) {
    QList<QByteArray> lines = ownLockRecord().split('\n');
    for (const auto& [line, value] : changes) lines[line] = value;
    return lines.join('\n');
}

// The record of process `pid`, of this namespace, started at `start`.
QByteArray recordOf(qint64 pid, std::optional<quint64> start) {
    return recordWith({{0, QByteArray::number(pid)}, {5, QByteArray::number(start.value_or(0))}});
}

void writeLockFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

const QString kRefused =
    QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");

}  // namespace

TEST_P(SingleInstanceLocking, SecondCopyIsRefusedAndItsRaiseRequestArrives) {
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    ScriptedUi ui;
    SingleInstance second(dir_.path());
    EXPECT_TRUE(CheckExist(second));
    ASSERT_EQ(ui.messages.size(), 1u);
    // Only a refusal on the record alone says which file to remove: a file under a kernel lock
    // removed would let the next start in beside the running copy.
    EXPECT_EQ(ui.messages[0].text,
              kernelLocks() ? kRefused
                            : kRefused + "\n\n如果本程序并没有在运行，请删除文件 " +
                                  QDir::toNativeSeparators(lockPath()) + " 后再启动本程序。");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
    // The refused copy left the running copy's lock as it was: a third is refused too.
    SingleInstance third(dir_.path());
    EXPECT_FALSE(third.acquire());

    // Another program folder is another program: no clash.
    QTemporaryDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_NE(elsewhere.serverName(), first.serverName());
    EXPECT_FALSE(CheckExist(elsewhere));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A program the running copy started (an editor, the desktop's opener) may outlive it: it holds
// nothing of the lock.
TEST_P(SingleInstanceLocking, LockIsFreeAgainOnceTheRunningCopyIsGone) {
    QProcess started;
    {
        SingleInstance first(dir_.path());
        ASSERT_TRUE(first.acquire());
        started.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(started.waitForStarted());
    }
    SingleInstance next(dir_.path());
    EXPECT_TRUE(next.acquire());
    started.kill();
    started.waitForFinished();
}

// A lock file that names no owner (cut short by a crash or a full disk), or an older version's, or
// a copy's that ended. In a sandbox that copy was PID 1 or 2 of its own namespace, which the next
// copy is again. The kernel's lock tells that no one holds it; without one, only a full record
// shows its holder ended, and a file the record cannot tell of is never removed.
TEST_P(SingleInstanceLocking, ALockFileIsTakenOnlyWhereItsHolderShowsItEnded) {
    struct Left {
        const char* what;
        QByteArray bytes;
        bool freeWithoutKernelLocks;
    };
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 ended = endedProcess();
    const std::optional<quint64> initStart = processStartTime(1);
    ASSERT_TRUE(initStart);
    for (const Left& left : {
             Left{"empty", QByteArray(), false},
             Left{"garbage", "garbage", false},
             Left{"an older version's record, no start time", recordWith({{5, ""}, {6, ""}}),
                  false},
             Left{"another machine's copy", recordWith({{0, "1"}, {2, "elsewhere"}}), false},
             Left{"a live process", recordOf(1, initStart), false},
             Left{"this very process", recordOf(self, processStartTime(self)), true},
             Left{"a process that ended", recordOf(ended, 0), true},
             Left{"a live process that started at another time", recordOf(1, *initStart + 1), true},
             Left{"another boot", recordWith({{0, "1"}, {4, "another-boot"}}), true},
             Left{"a sandbox's copy", recordWith({{0, "1"}, {6, "1"}}), true},
         }) {
        writeLockFile(lockPath(), left.bytes);
        SingleInstance next(dir_.path());
        EXPECT_EQ(next.acquire(), kernelLocks() || left.freeWithoutKernelLocks) << left.what;
    }

    // The running copy's own lock cut short: the kernel's lock still keeps a second copy out;
    // without one, a file that names no one is no proof that no one holds it.
    QFile::remove(lockPath());
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QFile(lockPath()).resize(0);
    SingleInstance second(dir_.path());
    EXPECT_FALSE(second.acquire());
}

// A copy killed in a sandbox, in its own PID namespace, and the next started the same way: each
// comes up, while a live copy keeps one in a sandbox out.
TEST_P(SingleInstanceLocking, InSandboxesOnlyALiveCopyKeepsTheNextOut) {
    for (int start = 1; start <= 2; ++start) {
        const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
            int started[2];
            if (::pipe(started) != 0) return 3;
            const pid_t copy = ::fork();
            if (copy == 0) {
                auto* instance = new SingleInstance(dir_.path());  // killed, never released
                const char taken = instance->acquire() ? 1 : 0;
                [[maybe_unused]] const ssize_t told = ::write(started[1], &taken, 1);
                ::pause();
                ::_exit(0);
            }
            char taken = 0;
            const bool told = ::read(started[0], &taken, 1) == 1;
            ::kill(copy, SIGKILL);
            ::waitpid(copy, nullptr, 0);
            return told && taken == 1 ? 0 : 1;
        });
        ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        EXPECT_EQ(run.status, 0) << "start " << start;
    }

    // One copy running here, one started in a sandbox: refused, and it asks this one forward.
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
        SingleInstance second(dir_.path());
        if (second.acquire()) return 1;
        return second.requestRaise() ? 0 : 2;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}

INSTANTIATE_TEST_SUITE_P(, SingleInstanceLocking,
                         ::testing::Values(Locking{"KernelLock", 0},
                                           Locking{"NoFlockOnThisFileSystem", ENOLCK}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another user's process answers kill with EPERM whether or not it is the one recorded: a start
// run as another user judges root's process by its start time all the same.
TEST(SingleInstance, AnotherUsersProcessIsJudgedByItsStartTime) {
    const WithoutFileLocks withoutLocks(ENOLCK);
    const FolderForAnyone folder;
    const QString path = folder.filePath(kLockFileName);
    const qint64 self = QCoreApplication::applicationPid();
    const std::optional<quint64> start = processStartTime(self);
    ASSERT_TRUE(start);
    for (const bool recorded : {false, true}) {
        // Root's file, which that user may read but not write.
        QFile::remove(path);
        writeLockFile(path, recordOf(self, recorded ? *start : *start + 1));
        ::chmod(QFile::encodeName(path).constData(), 0644);
        const ChildRun run = runInChild(Surroundings::AnotherUser, [&] {
            SingleInstance next(QFileInfo(path).path());
            return next.acquire() ? 0 : 1;
        });
        ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        EXPECT_EQ(run.status, recorded ? 1 : 0)
            << "the record's start time is the process's: " << recorded;
    }
}

// A network file system's lock service that does not answer for a moment: the running copy
// holds the kernel lock, and a start refused it must neither come up nor touch the file.
TEST(SingleInstance, AStartRefusedTheKernelLockLeavesTheRunningCopysFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(kLockFileName);
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    const WithoutFileLocks withoutLocks(ENOLCK);
    ScriptedUi ui;
    for (int start = 1; start <= 2; ++start) {
        SingleInstance second(dir.path());
        EXPECT_TRUE(CheckExist(second)) << "start " << start;
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(path)));
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockIsNoSecondCopy) {
    QTemporaryDir dir;
    ScriptedUi ui;
    SingleInstance instance(dir.filePath("missing/folder"));
    EXPECT_FALSE(CheckExist(instance));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SingleInstance, SocketLeftByACrashedRunDoesNotBlockTheNextStart) {
    QTemporaryDir dir;
    const QString name = instanceServerName(dir.path());
    // A crashed run leaves its socket file behind; a plain file in its place does the same.
    QFile leftover(QDir::temp().filePath(name));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.requestRaise());
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}
