// A file the program did not write goes only while no other process holds it open and it holds
// what was judged; whatever else stands at its name stays. Where no lease is granted (as on
// network file systems; here the hook refuses them), the open files and mappings of this
// machine's processes tell instead, to the same effect.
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

// With a lease, and with leases refused.
class RemoveUnheld : public ::testing::TestWithParam<std::tuple<Case, bool>> {
  protected:
    void SetUp() override { setLeasesRefused(std::get<1>(GetParam())); }
    void TearDown() override {
        setLeasesRefused(false);
        setFileEventWatcher({});
    }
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
        ::testing::Values(false, true)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "WithoutLeases" : "");
    });

// A process that opens the file after its bytes were judged, before the removal, holds it: the
// hold is looked at again just before the removal. With a lease, and with leases refused.
class OpenedAfterTheJudgement : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { setLeasesRefused(GetParam()); }
    void TearDown() override {
        setLeasesRefused(false);
        setFileEventWatcher({});
    }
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
