// One running copy per program folder, and the second start's request to come forward: told by
// the kernel's lock on the lock file, or where the file system gives none, by the process the
// file names.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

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

// What a copy of an older version left when it was killed: QLockFile's record, made as this
// process makes it (its name, host and boot), naming `pid`.
QByteArray olderVersionsLock(qint64 pid) {
    QTemporaryDir scratch;
    QLockFile lock(scratch.filePath("made.lock"));
    if (!lock.tryLock(0)) return {};
    QFile made(lock.fileName());
    if (!made.open(QIODevice::ReadOnly)) return {};
    const QByteArray record = made.readAll();
    return QByteArray::number(pid) + record.mid(record.indexOf('\n'));
}

}  // namespace

TEST_P(SingleInstanceLocking, SecondCopyIsRefusedAndItsRaiseRequestArrives) {
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    ScriptedUi ui;
    SingleInstance second(dir_.path());
    EXPECT_TRUE(CheckExist(second));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");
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

// A lock file that names no owner (cut short by a crash or a full disk), or a copy of an older
// version left when it was killed. In a sandbox that copy was PID 1 or 2 of its own namespace,
// which the next copy is again: its record names a live process of this very name. Only the
// kernel's lock tells that no one holds it; without one, the record is all there is to go by.
TEST_P(SingleInstanceLocking, ALockFileNoOneHoldsIsFreeWhateverItSays) {
    struct Left {
        const char* what;
        QByteArray bytes;
        bool freeWithoutKernelLocks;
    };
    const QByteArray thisProcess = olderVersionsLock(QCoreApplication::applicationPid());
    const QByteArray ended = olderVersionsLock(endedProcess());
    ASSERT_FALSE(thisProcess.isEmpty());
    for (const Left& left : {Left{"empty", QByteArray(), true}, Left{"garbage", "garbage", true},
                             Left{"a process that ended", ended, true},
                             Left{"a live process of this name", thisProcess, false}}) {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(left.bytes);
        file.close();
        SingleInstance next(dir_.path());
        EXPECT_EQ(next.acquire(), kernelLocks() || left.freeWithoutKernelLocks) << left.what;
    }

    // The running copy's own lock cut short: the kernel's lock still keeps a second copy out;
    // without one, a record that names no one is held by no one.
    QFile::remove(lockPath());
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QFile(lockPath()).resize(0);
    SingleInstance second(dir_.path());
    EXPECT_EQ(second.acquire(), !kernelLocks());
}

INSTANTIATE_TEST_SUITE_P(, SingleInstanceLocking,
                         ::testing::Values(Locking{"KernelLock", 0},
                                           Locking{"NoFlockOnThisFileSystem", ENOLCK}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sandbox gives each copy a PID namespace of its own: there every copy is PID 1 again, under
// the same name, and sees no process of the other sandboxes, though they share the files.
TEST(SingleInstance, InSandboxesOnlyALiveCopyKeepsTheNextOut) {
    QTemporaryDir dir;
    for (int start = 1; start <= 2; ++start) {
        const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
            // Never released: the copy ends without a word, as when killed.
            auto* copy = new SingleInstance(dir.path());
            return copy->acquire() ? 0 : 1;
        });
        ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
        EXPECT_EQ(run.status, 0) << "start " << start;
    }

    // One copy running here, one started in a sandbox: refused, and it asks this one forward.
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
        SingleInstance second(dir.path());
        if (second.acquire()) return 1;
        return second.requestRaise() ? 0 : 2;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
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
