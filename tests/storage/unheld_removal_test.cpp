// A file the program did not write goes only while no other process holds it open and it holds
// what was judged; whatever else stands at its name stays. Where no lease is granted (network
// and user-space file systems, emulated here: support/network_folder.h), the open files and
// mappings of this machine's processes tell instead, to the same effect.
#include "storage/unheld_removal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/plain_files.h"
#include "support/child_process.h"
#include "support/network_folder.h"

namespace {

const QByteArray kText = "2004001 123\r\n";

// Who holds the file while it is let go.
enum class Holder {
    None,
    HandleHere,    // another handle of this process
    OtherProcess,  // a handle of another process
    Mapping,       // a shared mapping of another process, its handle closed
};

// Another process that opens the file (and maps it), tells it did, and waits to be ended. Opened
// without waiting, so that it breaks a lease it meets rather than waiting for its end.
class HoldingProcess {
  public:
    HoldingProcess(const QString& path, bool mapped) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const QByteArray name = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0 && mapped) {
                if (::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) == MAP_FAILED)
                    ::_exit(1);
                ::close(fd);
            }
            const char done = 1;
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        ready_ = pid_ > 0 && ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
    }
    ~HoldingProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

struct Case {
    const char* name;
    Holder holder;
    const char* judged;  // the bytes the caller judged; nullptr: none given
    LetGo expected;
};
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// How the folder's file system answers a write lease.
struct Folder {
    const char* name;
    int leaseError;  // 0: granted where nothing holds the file
    unsigned long kind;
};
// Where none is granted, and where NFSv4 or SMB refuses one with EAGAIN as for a held file.
const Folder kLocal{"", 0, 0}, kNoLeases{"WithoutLeases", EINVAL, 0},
    kNfs{"OnNfsRefusingWithEagain", EAGAIN, kNfsKind},
    kSmb{"OnSmbRefusingWithEagain", EAGAIN, kSmb2Kind};

std::ostream& operator<<(std::ostream& out, const Folder& folder) { return out << folder.name; }

std::string rowName(const ::testing::TestParamInfo<std::tuple<Case, Folder>>& row) {
    return std::string(std::get<0>(row.param).name) + std::get<1>(row.param).name;
}

// With a lease, and with leases refused.
class RemoveUnheld : public ::testing::TestWithParam<std::tuple<Case, Folder>> {
  protected:
    void TearDown() override { setFileEventWatcher({}); }
    NetworkFolder folder_{std::get<1>(GetParam()).leaseError, std::get<1>(GetParam()).kind};
};

TEST_P(RemoveUnheld, GoesOnlyUnheldAndAsJudged) {
    const Case& c = std::get<0>(GetParam());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, kText));
    const int here =
        c.holder == Holder::HandleHere ? ::open(QFile::encodeName(path).constData(), O_RDONLY) : -1;
    std::optional<HoldingProcess> other;
    if (c.holder == Holder::OtherProcess || c.holder == Holder::Mapping) {
        other.emplace(path, c.holder == Holder::Mapping);
        ASSERT_TRUE(other->ready());
    }
    const std::optional<QByteArray> judged =
        c.judged ? std::optional<QByteArray>(c.judged) : std::nullopt;
    EXPECT_EQ(removeUnheldFile(path, judged), c.expected);
    EXPECT_EQ(QFile::exists(path), c.expected != LetGo::Removed);
    if (here >= 0) ::close(here);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveUnheld,
    ::testing::Combine(
        ::testing::Values(
            Case{"AsJudged", Holder::None, kText, LetGo::Removed},
            Case{"NothingJudged", Holder::None, nullptr, LetGo::Removed},
            Case{"WrittenSinceJudged", Holder::None, "2004001 123\r\n2004002 4", LetGo::Changed},
            Case{"HeldOpenHere", Holder::HandleHere, kText, LetGo::Held},
            Case{"HeldOpenHereNothingJudged", Holder::HandleHere, nullptr, LetGo::Held},
            Case{"HeldOpenByAnotherProcess", Holder::OtherProcess, kText, LetGo::Held},
            Case{"MappedByAnotherProcess", Holder::Mapping, kText, LetGo::Held},
            // The hold is looked at before the bytes are judged: a file still held is not
            // judged changed, whatever it holds meanwhile.
            Case{"HeldAndNotAsJudged", Holder::OtherProcess, "2004001 999\r\n", LetGo::Held}),
        ::testing::Values(kLocal, kNoLeases, kNfs, kSmb)),
    rowName);

// The other network and user-space kinds take a refusal with EAGAIN as NFS and SMB do: an unheld
// file goes. One row each.
INSTANTIATE_TEST_SUITE_P(
    EveryNetworkKind, RemoveUnheld,
    ::testing::Combine(::testing::Values(Case{"AsJudged", Holder::None, kText, LetGo::Removed}),
                       ::testing::Values(Folder{"OnCifsRefusingWithEagain", EAGAIN, kCifsKind},
                                         Folder{"On9pRefusingWithEagain", EAGAIN, k9pKind},
                                         Folder{"OnFuseRefusingWithEagain", EAGAIN, kFuseKind})),
    rowName);

// On a local file system EAGAIN says another process holds the file, whatever /proc shows.
TEST(RemoveUnheldLocally, ARefusalWithEagainKeepsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, kText));
    const NetworkFolder local(EAGAIN);
    EXPECT_EQ(removeUnheldFile(path, kText), LetGo::Held);
    EXPECT_EQ(plainFileBytes(path, 1 << 20), kText);
}

// A process that opens the file after its bytes were judged, before the removal, holds it: the
// hold is looked at again just before the removal. With a lease, and with leases refused.
class OpenedAfterTheJudgement : public ::testing::TestWithParam<bool> {
  protected:
    void TearDown() override { setFileEventWatcher({}); }
    NetworkFolder folder_{GetParam() ? EINVAL : 0};
};

TEST_P(OpenedAfterTheJudgement, TheFileStays) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, kText));
    std::optional<HoldingProcess> other;
    setFileEventWatcher([&](FileEvent event, const QString& at) {
        if (event == FileEvent::Judged && at == path && !other) other.emplace(path, false);
    });
    const LetGo letGo = removeUnheldFile(path, kText);
    ASSERT_TRUE(other && other->ready());
    EXPECT_EQ(letGo, LetGo::Held);
    EXPECT_EQ(plainFileBytes(path, 1 << 20), kText);
}

// A file of the player's saved over the name after the judgement (an editor's rename): only the
// file judged goes, and the player's stays, whatever holds either.
TEST_P(OpenedAfterTheJudgement, AFileSavedOverTheNameStays) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    const QString players = dir.filePath(QStringLiteral("甲 3D号码.TXT~"));
    ASSERT_TRUE(saveFile(path, kText));
    ASSERT_TRUE(saveFile(players, "2004001 999\r\n"));
    setFileEventWatcher([&](FileEvent event, const QString& at) {
        if (event == FileEvent::Judged && at == path)
            std::rename(QFile::encodeName(players).constData(),
                        QFile::encodeName(path).constData());
    });
    EXPECT_EQ(removeUnheldFile(path, kText), LetGo::Changed);
    EXPECT_EQ(plainFileBytes(path, 1 << 20), "2004001 999\r\n");
}

INSTANTIATE_TEST_SUITE_P(LeasesOrNot, OpenedAfterTheJudgement, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "WithoutLeases" : "WithALease");
                         });

// A link at the name is removed as a link; the file it names, and a name already gone, stay so.
TEST(RemoveUnheldLinks, ALinkGoesAsALinkAndAGoneNameIsGone) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.TXT"));
    const QString link = dir.filePath(QStringLiteral("l.TXT"));
    ASSERT_TRUE(saveFile(target, "x"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(removeUnheldFile(link, QByteArray("x")), LetGo::Removed);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(removeUnheldFile(dir.filePath(QStringLiteral("gone.TXT"))), LetGo::Removed);
}

}  // namespace

namespace {

// Whether a copy of the net is still held is asked of every held copy at every change; where no
// lease is granted each ask would walk /proc. One walk answers the asks of a moment: a removal's
// looks walk anew, seeing every file open though they find theirs at once, and the asks after
// them answer from the most recent walk: a hint, which the next removal's own looks confirm.
TEST(HoldingNowOnNfs, OneWalkAnswersTheAsksOfAMoment) {
    const NetworkFolder nfs(EAGAIN, kNfsKind);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("甲 替换 第1份.TXT"));
    const QString second = dir.filePath(QStringLiteral("甲 替换 第2份.TXT"));
    ASSERT_TRUE(saveFile(first, kText));
    ASSERT_TRUE(saveFile(second, kText));
    // Held by handles of this process, the first file's handle seen first.
    const int holders[] = {::open(QFile::encodeName(first).constData(), O_RDONLY),
                           ::open(QFile::encodeName(second).constData(), O_RDONLY)};
    ASSERT_TRUE(holders[0] >= 0 && holders[1] >= 0);
    EXPECT_EQ(removeUnheldFile(first, kText), LetGo::Held);
    EXPECT_EQ(holdingNow(second), Holding::Held) << "the walk ended at the first file";
    for (const int holder : holders) ::close(holder);
    EXPECT_EQ(holdingNow(second), Holding::Held) << "walked again within the moment";
    EXPECT_EQ(removeUnheldFile(second, kText), LetGo::Removed) << "removed on an older walk";
    EXPECT_EQ(holdingNow(first), Holding::Free) << "answered from an older walk";
}

// What the body in a child saw, as its exit status.
int letGoCode(LetGo letGo) { return static_cast<int>(letGo); }

// The steps of a body run in a child, each with what it should see, told by the child's exit
// status: 0 where every step saw that, else ten times the first step that did not plus what it saw.
class ChildSteps {
  public:
    template <typename Seen>
    void expect(Seen seen, Seen expected) {
        ++step_;
        if (status_ == 0 && seen != expected) status_ = 10 * step_ + int(seen);
    }
    int status() const { return status_; }

  private:
    int step_ = 0;
    int status_ = 0;
};

std::string whichStep(const ChildRun& run) {
    return "step " + std::to_string(run.status / 10) + " saw " + std::to_string(run.status % 10);
}

// A sandbox's own PID namespace and /proc show none of the processes outside, and without /proc
// none is seen: where no lease is granted, nothing can witness that a process outside holds the
// file. Asked, it is unwitnessed; it stays (into the net instead) unless the caller lets it go all
// the same, as the net's age rule does, and then only as judged and while its name names the
// file looked at. A lease, where granted, still sees every holder.
struct Sandbox {
    const char* name;
    Surroundings surroundings;
    Folder folder;
};
std::ostream& operator<<(std::ostream& out, const Sandbox& sandbox) { return out << sandbox.name; }

class RemoveUnheldInASandbox : public ::testing::TestWithParam<Sandbox> {};

TEST_P(RemoveUnheldInASandbox, AHolderOutsideIsUnwitnessedWithoutALease) {
    const Sandbox& sandbox = GetParam();
    const bool lease = sandbox.folder.leaseError == 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("甲 替换 第1份.TXT"));
    const QString fresh = dir.filePath(QStringLiteral("甲 替换 第2份.TXT"));
    const QString players = dir.filePath(QStringLiteral("甲 替换 第2份.TXT~"));
    const QByteArray playersText = "2004001 999\r\n";
    ASSERT_TRUE(saveFile(path, kText));
    ASSERT_TRUE(saveFile(fresh, kText));
    ASSERT_TRUE(saveFile(players, playersText));
    const HoldingProcess outside(path, false);
    ASSERT_TRUE(outside.ready());
    const ChildRun run = runInChild(sandbox.surroundings, [&] {
        const NetworkFolder folder(sandbox.folder.leaseError, sandbox.folder.kind);
        ChildSteps steps;
        steps.expect(holdingNow(path), lease ? Holding::Held : Holding::Unwitnessed);
        steps.expect(removeUnheldFile(path, kText), lease ? LetGo::Held : LetGo::NoLease);
        steps.expect(removeUnheldFile(path, playersText, IfUnwitnessed::Goes),
                     lease ? LetGo::Held : LetGo::Changed);
        steps.expect(removeUnheldFile(path, kText, IfUnwitnessed::Goes),
                     lease ? LetGo::Held : LetGo::Removed);
        // A file of the player's saved over the name once the bytes were judged stays.
        setFileEventWatcher([&](FileEvent event, const QString& at) {
            if (event == FileEvent::Judged && at == fresh)
                std::rename(QFile::encodeName(players).constData(),
                            QFile::encodeName(fresh).constData());
        });
        steps.expect(removeUnheldFile(fresh, kText, IfUnwitnessed::Goes), LetGo::Changed);
        return steps.status();
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0) << whichStep(run);
    EXPECT_EQ(QFile::exists(path), lease);
    EXPECT_EQ(plainFileBytes(fresh, 1 << 20), playersText);
}

INSTANTIATE_TEST_SUITE_P(Sandboxes, RemoveUnheldInASandbox,
                         ::testing::Values(Sandbox{"OwnPidNamespaceWithALease",
                                                   Surroundings::OwnPidNamespace, kLocal},
                                           Sandbox{"OwnPidNamespaceWithoutLeases",
                                                   Surroundings::OwnPidNamespace, kNoLeases},
                                           Sandbox{"NoProcOnNfs", Surroundings::NoProc, kNfs}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another owner's file takes no lease of this user (EACCES): it goes only while no process of
// this user's has it open, as /proc shows.
TEST(RemoveUnheldAsAnotherUser, AnotherOwnersFileGoesOnlyUnheld) {
    const FolderForAnyone dir;
    const QString path = dir.filePath(QStringLiteral("甲 3D号码.TXT"));
    ASSERT_TRUE(saveFile(path, kText));
    const ChildRun run = runInChild(Surroundings::AnotherUser, [&] {
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        const LetGo whileHeld = removeUnheldFile(path, kText);
        ::close(held);
        return held >= 0 && whileHeld == LetGo::Held ? letGoCode(removeUnheldFile(path, kText))
                                                     : 100 + letGoCode(whileHeld);
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, letGoCode(LetGo::Removed));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
