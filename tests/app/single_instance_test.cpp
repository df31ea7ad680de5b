// One running copy per program folder, and the second start's request to come forward: told by
// locks the kernel frees when a copy ends (a name every sandbox of the machine sees, and the
// kernel's lock on the lock file where the file system gives one), never by what a file says of
// a copy on this machine. The copies that meet run in processes of their own, in sandboxes too.
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstddef>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>

#include "app/abstract_address.h"
#include "app/file_lock_reach.h"
#include "app/folder_identity.h"
#include "app/lock_record.h"
#include "app/program_start.h"
#include "app/users.h"
#include "storage/program_folder.h"
#include "support/bind_mount.h"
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

// A whole record of a copy with this host name, machine id and boot id.
QByteArray recordOf(const QByteArray& host, const QByteArray& machine, const QByteArray& boot) {
    QList<QByteArray> lines = ownLockRecord().split('\n');
    lines[2] = host;
    lines[3] = machine;
    lines[4] = boot;
    return lines.join('\n');
}

// The record of a copy on another computer: another host, machine and boot.
QByteArray recordFromElsewhere() {
    return recordOf("elsewhere", "another-machine", "another-boot");
}

const QByteArray kOwnHost = QSysInfo::machineHostName().toUtf8();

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
    }
    ~CopyInChild() {
        ::close(told_[0]);
        ::close(release_[1]);
    }
    // Whether it took the lock, once it has tried; nothing where it never told (the child could
    // not be made).
    std::optional<bool> tookLock() {
        char taken = 0;
        if (!heard_ && ::read(told_[0], &taken, 1) == 1) tookLock_ = taken == 1;
        heard_ = true;
        return tookLock_;
    }
    QString failure() { return tookLock() ? QString() : child_->wait().failure; }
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
    bool heard_ = false;
    std::optional<bool> tookLock_;
    std::optional<StartedChild> child_;
};

// Whether `watch` reports a change to the file `name` within `ms` milliseconds.
bool modifiedWithin(int watch, const QString& name, int ms) {
    QElapsedTimer clock;
    clock.start();
    alignas(inotify_event) char events[4096];
    while (clock.elapsed() < ms) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, int(ms - clock.elapsed())) <= 0) return false;
        const ssize_t size = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && QFile::decodeName(event->name) == name) return true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// How long ago the file was last changed, by its time and the clock.
qint64 msSinceModified(const QString& path) {
    struct stat file {};
    timespec now{};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 0;
    return (now.tv_sec - file.st_mtim.tv_sec) * 1000 +
           (now.tv_nsec - file.st_mtim.tv_nsec) / 1000000;
}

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
    std::vector<Left> rows{
        {"empty", {}},
        {"garbage", "garbage"},
        {"PID 1, alive", "1\nlotto3d\n" + kOwnHost + "\n\n" + QSysInfo::bootUniqueId() + "\n"},
        {"killed in a sandbox with a host name of its own and no /proc",
         recordOf("sandbox", thisMachineId(), "")},
        {"an earlier boot, under a host name since changed",
         recordOf("renamed", thisMachineId(), "an-earlier-boot")}};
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

    // Another computer's record is read on every file system: the computer that serves the
    // folder from its own disk never meets its clients' locks.
    writeLockFile(lockPath(), elsewhere);
    SingleInstance next(dir_.path());
    EXPECT_TRUE(CheckExist(next));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              kRefused + "\n\n本程序正在计算机 elsewhere 上运行。如果它并没有在运行，请删除文件 " +
                  QDir::toNativeSeparators(lockPath()) + " 后再启动本程序。");
    EXPECT_EQ(inodeOf(lockPath()), inode);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{kFolderIdFileName, kLockFileName}));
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

// Whose record it is goes by the machine id, or this boot's id, never by the host name: a
// sandbox shows a host name of its own, a network renames a computer, and another computer may
// carry this one's name.
TEST(LockRecord, ACopyElsewhereIsToldByTheMachineIdBeforeTheHostName) {
    const QByteArray machine = thisMachineId();
    const QByteArray boot = QSysInfo::bootUniqueId();
    ASSERT_FALSE(machine.isEmpty());
    ASSERT_FALSE(boot.isEmpty());
    const struct {
        const char* what;
        QByteArray record;
        bool elsewhere;
    } rows[] = {
        {"this copy's own", ownLockRecord(), false},
        {"a sandbox without /proc, its own host name", recordOf("sandbox", machine, ""), false},
        {"an earlier boot, the host renamed since", recordOf("renamed", machine, "old-boot"),
         false},
        {"this boot, a sandbox's own machine file", recordOf("box", "box-machine", boot), false},
        {"another machine under this host name", recordOf(kOwnHost, "other", "other-boot"), true},
        {"another machine and host", recordOf("elsewhere", "other", "other-boot"), true},
        {"no machine id, another boot, this host", recordOf(kOwnHost, "", "other-boot"), false},
        {"no machine id, another boot and host", recordOf("elsewhere", "", "other-boot"), true},
        {"no machine id, no boot id, another host", recordOf("elsewhere", "", ""), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hostOfACopyElsewhere(row.record).has_value(), row.elsewhere) << row.what;
}

// Two computers write their records at one moment, each write being its bytes put at the start
// of the file, then the file cut to their length; in every order of those four steps, the file
// holds one of the two records whole, so that the start whose record stays runs and the other
// gives way (of records of different lengths, the longer one cut to the shorter's length would
// be neither).
TEST(LockRecord, TwoRecordsWrittenAtOneMomentLeaveOneWhole) {
    QTemporaryDir dir;
    const QByteArray records[] = {
        paddedLockRecord(recordOf("a", "machine-a", "boot-a")),
        paddedLockRecord(recordOf("a-far-longer-host-name-of-a-server", "machine-b", "boot-b"))};
    // Each order of the steps: which record's next step comes.
    for (const auto& order : {"0011", "0101", "0110", "1001", "1010", "1100"}) {
        QFile file(dir.filePath(QStringLiteral("lotto3d.lock")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        bool put[2] = {false, false};
        for (const char* step = order; *step; ++step) {
            const int which = *step - '0';
            const QByteArray& record = records[which];
            if (!put[which])
                ASSERT_EQ(::pwrite(file.handle(), record.constData(), size_t(record.size()), 0),
                          record.size());
            else
                ASSERT_EQ(::ftruncate(file.handle(), record.size()), 0);
            put[which] = true;
        }
        file.seek(0);
        const QByteArray left = file.readAll();
        EXPECT_TRUE(left == records[0] || left == records[1]) << order;
    }
}

// Every copy over a folder, through whatever path, reads one id in it, made by the first and
// readable by every user whatever the maker's umask; a file there that holds no id is left as
// it is, and the folder is known otherwise.
TEST(FolderIdentity, EveryCopyReadsTheIdTheFirstMade) {
    QTemporaryDir dir, other;
    const mode_t umask = ::umask(077);
    const std::optional<QByteArray> id = folderIdMadeIfMissing(dir.path());
    ::umask(umask);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32);
    EXPECT_EQ(folderIdMadeIfMissing(dir.path()), id);
    EXPECT_NE(folderIdMadeIfMissing(other.path()), id);
    const QString idFile = QDir(dir.path()).filePath(kFolderIdFileName);
    EXPECT_TRUE(QFile::permissions(idFile) & QFileDevice::ReadOther);

    writeLockFile(idFile, "not an id\n");
    EXPECT_EQ(folderIdMadeIfMissing(dir.path()), std::nullopt);
    EXPECT_EQ(instanceServerName(dir.path()), instanceServerName(dir.path()));
    QFile file(idFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not an id\n");
}

// A copy that ends in order empties the file only while it holds the copy's own record: a copy
// on another computer may have written its own since.
TEST(SingleInstance, ACopyEndedInOrderLeavesAnotherCopysRecord) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(kLockFileName);
    {
        SingleInstance running(dir.path());
        ASSERT_TRUE(running.acquire());
        writeLockFile(path, recordFromElsewhere());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), recordFromElsewhere());
}

// A process whose every bind is refused with EACCES, as a confining security profile refuses it.
bool bindRefused() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_bind, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Where the machine-wide name is refused for another reason than being taken, the file lock alone
// keeps a second copy out.
TEST(SingleInstance, WhereTheNameIsRefusedTheFileLockGuardsAlone) {
    QTemporaryDir dir;
    CopyInChild first(Surroundings::OwnPidNamespace, dir.path(), bindRefused);
    ASSERT_TRUE(first.tookLock()) << first.failure().toStdString();
    EXPECT_TRUE(*first.tookLock());
    CopyInChild second(Surroundings::OwnPidNamespace, dir.path(), bindRefused);
    ASSERT_TRUE(second.tookLock()) << second.failure().toStdString();
    EXPECT_FALSE(*second.tookLock());
    EXPECT_EQ(first.release(), 0);
}

// One program folder reached many ways: on the disk it stands on, and through mounts of it that
// stand for another view of it on this machine (a second account's, a share this machine serves
// mounted back) or for another computer's network mount, each granting flock whatever the others
// hold (bindfs, a FUSE file system). A copy on another computer runs as one (another network,
// host, machine id and boot id).
class SharedFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(dir_.path()).mkdir(QStringLiteral("shared"));
        here_.emplace(ownDisk(), dir_.filePath("here"), BindMount::Through::Fuse);
        there_.emplace(ownDisk(), dir_.filePath("there"), BindMount::Through::Fuse);
        ASSERT_EQ(here_->unavailable() + there_->unavailable(), QString());
    }
    QString ownDisk() const { return dir_.filePath("shared"); }
    // The start of a copy over `there` on the other computer, made to wait at `gate` where one
    // is given: it tells whether it took the lock.
    std::unique_ptr<CopyInChild> copyThere(int gate = -1) {
        const QByteArray ownMachine = thisMachineId();
        return std::make_unique<CopyInChild>(Surroundings::AnotherComputer, there_->path(),
                                             [gate, ownMachine] {
                                                 char go = 0;
                                                 if (gate >= 0 && ::read(gate, &go, 1) != 1)
                                                     return false;
                                                 return thisMachineId() != ownMachine;
                                             });
    }
    QString lockHere() const { return QDir(here_->path()).filePath(kLockFileName); }

    QTemporaryDir dir_;
    std::optional<BindMount> here_, there_;
};

TEST_F(SharedFolder, ACopyOnOneComputerKeepsTheOtherOut) {
    ScriptedUi ui;
    {
        const auto there = copyThere();
        ASSERT_TRUE(there->tookLock()) << there->failure().toStdString();
        ASSERT_TRUE(*there->tookLock());
        SingleInstance here(here_->path());
        EXPECT_TRUE(CheckExist(here));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(lockHere())))
            << ui.messages[0].text.toStdString();
        EXPECT_EQ(there->release(), 0);
    }
    // Ended in order there, it kept no one out here; and a copy here keeps the other computer out.
    SingleInstance here(here_->path());
    ASSERT_TRUE(here.acquire());
    const auto there = copyThere();
    ASSERT_TRUE(there->tookLock()) << there->failure().toStdString();
    EXPECT_FALSE(*there->tookLock());
}

// Started at one moment on both computers: one copy runs, however the two writes fall.
TEST_F(SharedFolder, TwoStartsAtOneMomentLetOneCopyIn) {
    for (int round = 1; round <= 3; ++round) {
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        CopyInChild here(Surroundings::Sandbox, here_->path(), [&] {
            char go = 0;
            return ::read(gate[0], &go, 1) == 1;
        });
        const auto there = copyThere(gate[0]);
        ::close(gate[0]);
        ASSERT_EQ(::write(gate[1], "gg", 2), 2);
        ::close(gate[1]);
        ASSERT_TRUE(here.tookLock()) << here.failure().toStdString();
        ASSERT_TRUE(there->tookLock()) << there->failure().toStdString();
        EXPECT_EQ(int(*here.tookLock()) + int(*there->tookLock()), 1) << "round " << round;
        EXPECT_EQ(here.release(), 0);
        EXPECT_EQ(there->release(), 0);
    }
}

// One machine reaching the folder two ways, the folder itself and a view of it, in both orders:
// the second start is refused as by this player's copy, and its request to come forward arrives.
TEST_F(SharedFolder, OneMachineReachingItTwoWaysRunsOneCopy) {
    ScriptedUi ui;
    for (const auto& [first, second] :
         {std::pair(ownDisk(), here_->path()), std::pair(here_->path(), ownDisk())}) {
        SingleInstance running(first);
        ASSERT_TRUE(running.acquire());
        QSignalSpy raised(&running, &SingleInstance::raiseRequested);
        const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
            SingleInstance start(second);
            const LockAnswer answer = start.acquire();
            if (answer.held()) return 1;
            if (answer.refusal->by != Refusal::By::RunningCopy) return 2;
            return start.requestRaise() ? 0 : 3;
        });
        ASSERT_EQ(run.failure, QString());
        EXPECT_EQ(run.status, 0) << "running over " << first.toStdString();
        EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
    }
}

// The computer that serves the folder from its own disk, and a client on another computer whose
// lock the server never sees: whichever starts first keeps the other out, and the box on the
// serving computer names the client and the lock file on its own disk.
TEST_F(SharedFolder, TheServingComputerAndItsClientRunOneCopy) {
    ScriptedUi ui;
    {
        const auto client = copyThere();
        ASSERT_TRUE(client->tookLock()) << client->failure().toStdString();
        ASSERT_TRUE(*client->tookLock());
        SingleInstance server(ownDisk());
        EXPECT_TRUE(CheckExist(server));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  kRefused +
                      "\n\n本程序正在计算机 another-computer 上运行。如果它并没有在运行，"
                      "请删除文件 " +
                      QDir::toNativeSeparators(QDir(ownDisk()).filePath(kLockFileName)) +
                      " 后再启动本程序。");
        EXPECT_EQ(client->release(), 0);
    }
    SingleInstance server(ownDisk());
    ASSERT_TRUE(server.acquire());
    const auto client = copyThere();
    ASSERT_TRUE(client->tookLock()) << client->failure().toStdString();
    EXPECT_FALSE(*client->tookLock());
}

// Where flock reaches no other computer, a start reads its record back after a moment: another
// computer's record written over its own in that moment (here, on the server's disk, as soon as
// the start's own write lands there) makes it give way. A round where this machine was too slow
// to write within that moment proves nothing, and is tried again.
TEST_F(SharedFolder, AStartGivesWayToARecordWrittenOverItsOwn) {
    const QString onServer = QDir(ownDisk()).filePath(kLockFileName);
    const QByteArray elsewhere = paddedLockRecord(recordFromElsewhere());
    for (int round = 1; round <= 3; ++round) {
        writeLockFile(onServer, {});
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(ownDisk()).constData(), IN_MODIFY),
                  0);
        CopyInChild here(Surroundings::Sandbox, here_->path());
        ASSERT_TRUE(modifiedWithin(watch, kLockFileName, 10000)) << here.failure().toStdString();
        ::close(watch);
        const qint64 sinceItsWrite = msSinceModified(onServer);
        QElapsedTimer writing;
        writing.start();
        QFile server(onServer);
        ASSERT_TRUE(server.open(QIODevice::ReadWrite));
        ASSERT_EQ(server.write(elsewhere), elsewhere.size());
        server.close();
        const qint64 late = sinceItsWrite + writing.elapsed();
        ASSERT_TRUE(here.tookLock()) << here.failure().toStdString();
        if (!*here.tookLock()) return;
        EXPECT_EQ(here.release(), 0);
        if (late > 100) continue;
        FAIL() << "the start ran beside the record written over its own " << late << " ms after";
    }
    FAIL() << "this machine never wrote the record within the start's moment";
}

// A client may answer a file's size from what it learnt a while ago (a FUSE mount for a second,
// here for a minute): a start there still reads the record another computer wrote since.
TEST_F(SharedFolder, ARecordIsReadAsTheServerHoldsIt) {
    const BindMount cached(ownDisk(), dir_.filePath("cached"), BindMount::Through::Fuse,
                           {QStringLiteral("attr_timeout=60")});
    ASSERT_EQ(cached.unavailable(), QString());
    const QString lockCached = QDir(cached.path()).filePath(kLockFileName);
    writeLockFile(QDir(ownDisk()).filePath(kLockFileName), {});
    ASSERT_EQ(QFileInfo(lockCached).size(), 0);
    const auto there = copyThere();
    ASSERT_TRUE(there->tookLock()) << there->failure().toStdString();
    ASSERT_TRUE(*there->tookLock());
    SingleInstance start(cached.path());
    const LockAnswer answer = start.acquire();
    ASSERT_FALSE(answer.held());
    EXPECT_EQ(answer.refusal->by, Refusal::By::CopyElsewhere);
    EXPECT_EQ(there->release(), 0);
}

// The start-up sweeps and the folders' preparation run only once the lock is taken: a second
// start touches nothing of the running copy's.
TEST(SingleInstance, AStartRefusedTouchesNothing) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("program"), dir.filePath("settings"));
    QDir().mkpath(programDir());
    QDir().mkpath(settingsDir());
    const QString leftScratch = QDir(settingsDir()).filePath(".lotto3d.ini.saving-abcdef");
    writeLockFile(leftScratch, "a save in progress");
    ScriptedUi ui;
    {
        SingleInstance running(programDir());
        ASSERT_TRUE(running.acquire());
        SingleInstance second(programDir());
        EXPECT_EQ(startProgram(second), StartOutcome::AnotherCopyRuns);
        EXPECT_TRUE(QFile::exists(leftScratch));
        EXPECT_EQ(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{kFolderIdFileName, kLockFileName}));
    }
    SingleInstance alone(programDir());
    EXPECT_EQ(startProgram(alone), StartOutcome::Ready);
    EXPECT_FALSE(QFile::exists(leftScratch));
    EXPECT_GT(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

// Which mounts grant flock on this computer alone, told from the mount the folder stands on.
TEST(FileLockReach, TheMountTellsWhereFlockHoldsOnThisComputerAlone) {
    const auto mountLine = [](const char* point, const char* type, const char* options) {
        return QByteArray("36 25 0:52 / ") + point + " rw,relatime shared:1 - " + type +
               " server:/export " + options + "\n";
    };
    const QByteArray root = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    const struct {
        const char* what;
        QByteArray mounts;
        const char* folder;
        bool alone;
    } rows[] = {
        {"a local disk", root, "/home/p/.local/share/lotto3d", false},
        {"NFSv3 with its lock daemon",
         root + mountLine("/net", "nfs", "rw,vers=3,local_lock=none,addr=10.0.0.2"), "/net/p",
         false},
        {"NFS nolock", root + mountLine("/net", "nfs", "rw,vers=3,nolock,local_lock=all"), "/net/p",
         true},
        {"NFS local_lock=flock", root + mountLine("/net", "nfs", "rw,vers=3,local_lock=flock"),
         "/net/p", true},
        {"NFS local_lock=posix", root + mountLine("/net", "nfs", "rw,vers=3,local_lock=posix"),
         "/net/p", false},
        {"NFSv4", root + mountLine("/net", "nfs4", "rw,vers=4.2,local_lock=none"), "/net/p", false},
        {"CIFS with byte-range locks", root + mountLine("/smb", "cifs", "rw,vers=3.1.1"), "/smb",
         false},
        {"CIFS nobrl", root + mountLine("/smb", "cifs", "rw,vers=3.1.1,nobrl"), "/smb/a", true},
        {"sshfs", root + mountLine("/mnt/s", "fuse.sshfs", "rw,user_id=0"), "/mnt/s/x", true},
        {"bindfs", root + mountLine("/mnt/b", "fuse", "rw,user_id=0"), "/mnt/b", true},
        {"beside a FUSE mount, not under it", root + mountLine("/mnt/b", "fuse", "rw"), "/mnt/bb",
         false},
        {"a local disk mounted over the network folder",
         root + mountLine("/net", "nfs", "rw,nolock") +
             "40 36 8:2 / /net/local rw - ext4 /dev/sdb1 rw\n",
         "/net/local/p", false},
        {"a mount point with a space", root + mountLine("/mnt/my\\040share", "fuse.sshfs", "rw"),
         "/mnt/my share/p", true},
        {"a virtual machine's share with its host (9p)",
         root + mountLine("/mnt/host", "9p", "rw,trans=virtio,version=9p2000.L"), "/mnt/host/p",
         true},
        {"virtiofs", root + mountLine("/mnt/host", "virtiofs", "rw"), "/mnt/host", true},
        {"a VirtualBox share", root + mountLine("/media/sf_p", "vboxsf", "rw"), "/media/sf_p",
         true},
        {"a local disk read through FUSE (ntfs-3g)",
         root + mountLine("/media/usb", "fuseblk", "rw,user_id=0"), "/media/usb/p", false},
        {"Ceph, whose flock its servers keep", root + mountLine("/ceph", "ceph", "rw"), "/ceph/p",
         false},
        {"the last of two mounts on one point",
         root + mountLine("/net", "nfs", "rw,nolock") + mountLine("/net", "nfs4", "rw,vers=4.2"),
         "/net/p", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(flockIsThisComputersAlone(row.mounts, row.folder), row.alone) << row.what;
}
