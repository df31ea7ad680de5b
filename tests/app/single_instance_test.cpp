// One running copy per program folder, and the second start's request to come forward: told by
// locks the kernel frees when a copy ends (a name every sandbox of the machine sees, and the
// kernel's lock on the lock file where the file system gives one), never by what a file says of
// a copy on this machine. The copies that meet run in processes of their own, in sandboxes too.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "app/lock_record.h"
#include "app/users.h"
#include "support/child_process.h"
#include "support/network_folder.h"
#include "support/scripted_ui.h"

namespace {

const QString kRefused =
    QStringLiteral("此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");

void writeLockFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The record of a copy on another computer: another host, machine and boot.
QByteArray recordFromElsewhere() {
    QList<QByteArray> lines = ownLockRecord().split('\n');
    lines[2] = "elsewhere";
    lines[3] = "another-machine";
    lines[4] = "another-boot";
    return lines.join('\n');
}

std::optional<ino_t> inodeOf(const QString& path) {
    struct stat entry {};
    if (::stat(QFile::encodeName(path).constData(), &entry) != 0) return std::nullopt;
    return entry.st_ino;
}

// A copy of the program over `folder` in a child process made as `where`: it takes the lock,
// tells whether it got it, and runs until it is released (it then ends in order) or killed.
// `beforeStart` runs in the child first (another network namespace, say).
class CopyInChild {
  public:
    CopyInChild(
        Surroundings where, const QString& folder,
        const std::function<bool()>& beforeStart = [] { return true; }) {
        if (::pipe(told_) != 0 || ::pipe(release_) != 0) return;
        child_.emplace(where, [=, this] {
            if (!beforeStart()) return 3;
            auto* instance = new SingleInstance(folder);
            const char taken = instance->acquire() ? 1 : 0;
            if (::write(told_[1], &taken, 1) != 1) return 2;
            char ignored = 0;
            if (::read(release_[0], &ignored, 1) != 1) return 4;
            delete instance;
            return 0;
        });
        ::close(told_[1]);
        ::close(release_[0]);
        char taken = 0;
        if (::read(told_[0], &taken, 1) == 1) tookLock_ = taken == 1;
    }
    ~CopyInChild() {
        ::close(told_[0]);
        ::close(release_[1]);
    }
    // Whether it took the lock; nothing where it never told (the child could not be made).
    std::optional<bool> tookLock() const { return tookLock_; }
    QString failure() { return tookLock_ ? QString() : child_->wait().failure; }
    void kill() { child_->kill(); }
    // Ends it in order and waits for its end.
    int release() {
        const char go = 1;
        if (::write(release_[1], &go, 1) != 1) return -1;
        return child_->wait().status;
    }

  private:
    int told_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    std::optional<bool> tookLock_;
    std::optional<StartedChild> child_;
};

}  // namespace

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

TEST_P(SingleInstanceLocking, SecondCopyIsRefusedAndItsRaiseRequestArrives) {
    SingleInstance first(dir_.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    ScriptedUi ui;
    SingleInstance second(dir_.path());
    EXPECT_TRUE(CheckExist(second));
    ASSERT_EQ(ui.messages.size(), 1u);
    // Refused by a lock the kernel keeps: no file to remove is named, since removing it would
    // not let the next start in.
    EXPECT_EQ(ui.messages[0].text, kRefused);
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

// Whatever a copy or a start killed at any moment left in the lock file (nothing, an empty file,
// a record cut short at any byte, a whole record of a process that may since run again at that
// PID), the next start comes up, and the file stays the same file, alone in the folder. Only a
// whole record of a copy on another computer, where no kernel lock tells, keeps it out, naming
// the file; a copy that ends in order takes its record back.
TEST_P(SingleInstanceLocking, WhatTheLockFileSaysOfThisMachineKeepsNoStartOut) {
    struct Left {
        QString what;
        QByteArray bytes;
    };
    std::vector<Left> rows{{"empty", {}},
                           {"garbage", "garbage"},
                           {"PID 1, alive", "1\nlotto3d\n" + QSysInfo::machineHostName().toUtf8() +
                                                "\n\n" + QSysInfo::bootUniqueId() + "\n"}};
    const QByteArray own = ownLockRecord();
    const QByteArray elsewhere = recordFromElsewhere();
    for (qsizetype cut = 1; cut < elsewhere.size(); ++cut)
        rows.push_back({QStringLiteral("cut after byte %1").arg(cut), elsewhere.left(cut)});
    rows.push_back({"this machine's own, whole", own});

    ScriptedUi ui;
    writeLockFile(lockPath(), {});
    const std::optional<ino_t> inode = inodeOf(lockPath());
    for (const Left& left : rows) {
        writeLockFile(lockPath(), left.bytes);
        {
            SingleInstance next(dir_.path());
            EXPECT_FALSE(CheckExist(next)) << left.what.toStdString();
            EXPECT_EQ(QFile(lockPath()).size() > 0, true) << "its record is written";
        }
        EXPECT_EQ(QFile(lockPath()).size(), 0) << "ended in order: " << left.what.toStdString();
    }
    EXPECT_TRUE(ui.messages.empty());

    writeLockFile(lockPath(), elsewhere);
    SingleInstance next(dir_.path());
    EXPECT_EQ(CheckExist(next), !kernelLocks());
    if (!kernelLocks()) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kRefused + "\n\n如果本程序并没有在运行，请删除文件 " +
                                           QDir::toNativeSeparators(lockPath()) +
                                           " 后再启动本程序。");
    }
    EXPECT_EQ(inodeOf(lockPath()), inode);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{kLockFileName});
}

// Copies in processes of their own, one in a sandbox (its own PID namespace, /proc and temporary
// folder), the other outside it, in both orders: the second is refused, and its request to come
// forward reaches the running copy. A sandboxed copy killed keeps no later one out.
TEST_P(SingleInstanceLocking, ASandboxAndTheDesktopShareOneCopy) {
    {
        CopyInChild sandboxed(Surroundings::Sandbox, dir_.path());
        ASSERT_TRUE(sandboxed.tookLock()) << sandboxed.failure().toStdString();
        SingleInstance outside(dir_.path());
        EXPECT_FALSE(outside.acquire());
        sandboxed.kill();
    }
    for (int start = 1; start <= 2; ++start) {
        CopyInChild sandboxed(Surroundings::Sandbox, dir_.path());
        ASSERT_TRUE(sandboxed.tookLock()) << sandboxed.failure().toStdString();
        EXPECT_TRUE(*sandboxed.tookLock()) << "start " << start << " after a kill";
        sandboxed.kill();
    }

    SingleInstance outside(dir_.path());
    ASSERT_TRUE(outside.acquire());
    QSignalSpy raised(&outside, &SingleInstance::raiseRequested);
    const ChildRun run = runInChild(Surroundings::Sandbox, [&] {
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

// Each lock holds on its own, whichever a copy got: one on the kernel's file lock and the
// machine's name keeps out a start refused the file lock; one that started while the file lock
// was refused (a lock service not up yet) keeps out a start granted it; and a copy whose machine
// name this start cannot see (another network namespace, as another computer on a shared
// folder) keeps it out by the file lock alone.
TEST(SingleInstance, EachLockKeepsTheOtherSideOut) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(kLockFileName);
    {
        CopyInChild onKernelLock(Surroundings::Sandbox, dir.path());
        ASSERT_TRUE(onKernelLock.tookLock()) << onKernelLock.failure().toStdString();
        const std::optional<ino_t> inode = inodeOf(path);
        const WithoutFileLocks withoutLocks(ENOLCK);
        ScriptedUi ui;
        for (int start = 1; start <= 2; ++start) {
            SingleInstance refused(dir.path());
            EXPECT_TRUE(CheckExist(refused)) << "start " << start;
        }
        EXPECT_EQ(inodeOf(path), inode);
    }
    {
        std::optional<WithoutFileLocks> withoutLocks(std::in_place, ENOLCK);
        CopyInChild onNameAlone(Surroundings::Sandbox, dir.path());
        ASSERT_TRUE(onNameAlone.tookLock()) << onNameAlone.failure().toStdString();
        withoutLocks.reset();
        SingleInstance granted(dir.path());
        EXPECT_FALSE(granted.acquire());
    }
    CopyInChild elsewhere(Surroundings::Sandbox, dir.path(),
                          [] { return ::unshare(CLONE_NEWNET) == 0; });
    ASSERT_TRUE(elsewhere.tookLock()) << elsewhere.failure().toStdString();
    SingleInstance here(dir.path());
    EXPECT_FALSE(here.acquire());
    EXPECT_EQ(elsewhere.release(), 0);
    EXPECT_TRUE(here.acquire());
}

// Root's copy runs; a start as another user, whom root's lock file is read-only to, is kept out
// all the same.
TEST(SingleInstance, AnotherUsersCopyKeepsTheNextOut) {
    const FolderForAnyone folder;
    const QString programDir = QFileInfo(folder.filePath(kLockFileName)).path();
    SingleInstance running(programDir);
    ASSERT_TRUE(running.acquire());
    const ChildRun run = runInChild(Surroundings::AnotherUser, [&] {
        SingleInstance next(programDir);
        return next.acquire() ? 1 : 0;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockIsNoSecondCopy) {
    QTemporaryDir dir;
    ScriptedUi ui;
    SingleInstance instance(dir.filePath("missing/folder"));
    EXPECT_FALSE(CheckExist(instance));
    EXPECT_TRUE(ui.messages.empty());
}
