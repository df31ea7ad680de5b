// Take, then judge: the text a change replaces is moved aside before it is judged, so that a save
// of the player's lands in a file of its own whenever it comes (while the change keeps the text,
// while its box is shown) and is kept and told, or stays in the text. Ordinary use stays quiet.
#include "history/keeping/taken_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "history/grid_edit.h"
#include "history/history_fixture.h"
#include "history/history_text.h"
#include "history/keeping/replaced_copies.h"
#include "history/manual_entry.h"
#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/file_moves.h"
#include "storage/gbk_text.h"
#include "support/bind_mount.h"
#include "support/box_rules.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/history_fixture.h"
#include "support/network_folder.h"
#include "support/read_only_path.h"
#include "support/whole_second_disk.h"

namespace {

// A draw the player adds to the history text by hand, the nth save of the editor.
QString handDraw(int n) { return QStringLiteral("209900%1 %1%1%1").arg(n); }

class TakeThenJudge : public HistoryFixture {
  public:
    void SetUp() override {
        HistoryFixture::SetUp();
        std::vector<NewDraw> draws;
        for (int n = 1; n <= 6; ++n) draws.push_back({2004000 + n, {n % 10, (n * 3) % 10, 7}});
        ASSERT_TRUE(AppendDraws(history(), filnum(), draws, AppendMode::ReplaceHistory).ok());
        ASSERT_TRUE(writeHistoryText());
        text = userHistoryTextPath(kUser);
        buffer = *readGbkLines(text);
    }
    void TearDown() override {
        setFileEventWatcher({});
        setSaveFaultHook({});
        HistoryFixture::TearDown();
    }

    // The changes that replace the history text.
    void entry() {
        ASSERT_EQ(
            entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                            history(), filnum())
                .action,
            EntryResult::Action::Stored);
    }
    void gridEdit() {
        ASSERT_TRUE(
            commitGridEdit(history(), filnum(), 1, 2, (g.DrawDigits[1][1] + 1) % 10).stored);
    }
    void deleteLast() { ASSERT_TRUE(deleteLastDraw(history(), filnum())); }
    void appendRead() {
        const QString more =
            writeText(k3dHistoryFolder + QStringLiteral("/多.txt"),
                      {QStringLiteral("%1 123").arg(g.DrawDigits[g.DrawCount][0] + 1)});
        ASSERT_TRUE(read(ReadKind::Append, more));
    }

  protected:
    // The player's editor saves its buffer with one more draw added by hand.
    void save(int n) {
        buffer << handDraw(n);
        ASSERT_TRUE(writeGbkLines(text, buffer));
    }

    // Every line of every text under the program folder but the history text, by file.
    std::map<QString, QStringList> filesBesideTheText() const {
        std::map<QString, QStringList> files;
        QDirIterator it(programDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral(".TXT")) && path != text)
                files[path] = readGbkLines(path).value_or(QStringList());
        }
        return files;
    }

    // Each draw added by hand is in the text, or in a kept file a box named; nothing is left
    // taken aside.
    void expectEveryHandDrawHeldAndTold(int saves) {
        const QStringList inText = readGbkLines(text).value_or(QStringList());
        QStringList boxes;
        for (const ScriptedUi::Shown& box : ui_.messages) boxes << box.text;
        const QString told = boxes.join('\n');
        for (int n = 1; n <= saves; ++n) {
            SCOPED_TRACE(handDraw(n).toStdString());
            if (inText.contains(handDraw(n))) continue;
            bool keptAndTold = false;
            for (const auto& [path, lines] : filesBesideTheText())
                keptAndTold = keptAndTold || (lines.contains(handDraw(n)) &&
                                              path.contains(QStringLiteral(" 保留 ")) &&
                                              told.contains(QFileInfo(path).fileName()));
            EXPECT_TRUE(keptAndTold) << "lost or untold; boxes: " << told.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(takenPathOf(text)));
    }

    // A session of entries, deletes and grid edits leaves no box, no kept file and nothing
    // taken aside, and the text holding the history.
    void expectQuietSession() {
        for (int round = 0; round < 12; ++round) {
            ASSERT_NO_FATAL_FAILURE(entry());
            if (round % 3 == 0) {
                ASSERT_NO_FATAL_FAILURE(deleteLast());
            }
            if (round % 4 == 1) {
                ASSERT_NO_FATAL_FAILURE(gridEdit());
            }
        }
        EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
        for (const auto& [path, lines] : filesBesideTheText())
            EXPECT_FALSE(path.contains(QStringLiteral(" 保留 "))) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(takenPathOf(text)));
        EXPECT_EQ(parseWholeHistory(*readGbkLines(text)).draws, memoryDraws());
    }

    // The one box of a change and the one kept file in `folder`, which holds the first draw added
    // by hand and which that box names: its path, empty where there is none such.
    QString expectOneKeptFileNamed(const QDir& folder) {
        EXPECT_EQ(ui_.messages.size(), 1u);
        const QStringList kept = folder.entryList({kUser + QStringLiteral(" 保留 *.TXT")});
        EXPECT_EQ(kept.size(), 1);
        if (kept.size() != 1) return QString();
        const QString path = folder.filePath(kept[0]);
        EXPECT_TRUE(readGbkLines(path).value_or(QStringList()).contains(handDraw(1)));
        EXPECT_TRUE(ui_.lastMessage().contains(path)) << ui_.lastMessage().toStdString();
        return path;
    }

    QString text;
    QStringList buffer;  // what the player's editor holds
};

struct Change {
    const char* name;
    void (TakeThenJudge::*run)();
};

// A moment of a change at which the player's editor saves, and what the file system refuses.
struct Moment {
    const char* name;
    RefusedPlacing refused;
    FileEvent event;           // the event at which it saves, of a path that holds `at`;
    const char* at;            // nullptr: it saves from the box that names a kept file
    bool onlyTheText = false;  // only of the history text's own path
};

std::ostream& operator<<(std::ostream& out, const Change& change) { return out << change.name; }
std::ostream& operator<<(std::ostream& out, const Moment& moment) { return out << moment.name; }

constexpr auto kFlag = RefusedPlacing::NoReplaceFlag;
constexpr auto kLinks = RefusedPlacing::NoReplaceFlagAndLinks;
constexpr auto kNone = RefusedPlacing::None;

class SaveDuringAChange : public TakeThenJudge,
                          public ::testing::WithParamInterface<std::tuple<Change, Moment>> {};

// The player saves a draw added by hand and leaves the editor open; the change keeps that text.
// The editor saves a second draw at one moment of the change: once the text is taken (its name
// free for a moment), while a hard link holds the taken text under both names, as the placing
// claims the text's name for the staged text, as the kept file appears, or while the box that
// names it is up. Both draws stay in the text or in a kept file a box names.
TEST_P(SaveDuringAChange, IsKeptAndToldOrStaysInTheText) {
    const auto& [change, moment] = GetParam();
    const NetworkFolder refusing(moment.refused);
    save(1);
    bool saved = false;
    const auto saveOnce = [&] {
        if (saved) return;
        saved = true;
        save(2);
    };
    if (moment.at)
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            if (event == moment.event && path.contains(QString::fromUtf8(moment.at)) &&
                (!moment.onlyTheText || path == text))
                saveOnce();
        });
    else
        ui_.onMessage = [&](const ScriptedUi::Shown& box) {
            if (box.text.contains(QStringLiteral(" 保留 "))) saveOnce();
        };
    (this->*change.run)();
    EXPECT_TRUE(saved);
    expectEveryHandDrawHeldAndTold(2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryChangeOfTheText, SaveDuringAChange,
    ::testing::Combine(
        ::testing::Values(Change{"Entry", &TakeThenJudge::entry},
                          Change{"GridEdit", &TakeThenJudge::gridEdit},
                          Change{"DeleteLastDraw", &TakeThenJudge::deleteLast},
                          Change{"AppendRead", &TakeThenJudge::appendRead}),
        ::testing::Values(Moment{"OnceTaken", kNone, FileEvent::MovedAside, ".taken"},
                          Moment{"AsTheKeptFileAppears", kNone, FileEvent::Renamed, " 保留 "},
                          Moment{"FromTheBox", kNone, FileEvent::Renamed, nullptr},
                          Moment{"OnceTakenByHardLinks", kFlag, FileEvent::MovedAside, ".taken"},
                          Moment{"BetweenTheLinkAndTheUnlink", kFlag, FileEvent::Linked, ".taken"},
                          Moment{"OnceTakenWithoutLinks", kLinks, FileEvent::MovedAside, ".taken"},
                          Moment{"AsTheStagedTextClaimsTheName", kLinks, FileEvent::Claimed,
                                 "3D号码.TXT", true})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// A tool that holds the history text open while a change takes it: a script that appends to it,
// a network share that writes late, an editor that writes in place. What it writes lands in a
// file that stays (the text, a kept file a box names, or among the replaced copies, which a tidy
// judges by what they then hold), never in one the change removed.
// Where the file system grants no lease (refused here as NFSv3 or 9p refuses one, with EINVAL,
// and as NFSv4 and SMB do, with EAGAIN), the processes' open files tell that the taken text is
// held, to the same effect.
struct LeaseAnswer {
    const char* name;
    int error;
    unsigned long kind;
    // The kind is only that of the folder the text is linked into; the program folder's is local.
    bool onlyWhereLinked = false;
};
std::ostream& operator<<(std::ostream& out, const LeaseAnswer& answer) {
    return out << answer.name;
}
class AWriterHoldingTheText
    : public TakeThenJudge,
      public ::testing::WithParamInterface<std::tuple<Change, LeaseAnswer>> {
  public:
    AWriterHoldingTheText()
        : folder_(std::get<1>(GetParam()).error, std::get<1>(GetParam()).kind) {}

  protected:
    NetworkFolder folder_;
    void change() { (this->*std::get<0>(GetParam()).run)(); }
    // The hand draw is in the text, in a kept file a box named, or among the replaced copies.
    void expectHandDrawKept() {
        QStringList told;
        for (const ScriptedUi::Shown& box : ui_.messages) told << box.text;
        bool kept = readGbkLines(text).value_or(QStringList()).contains(handDraw(1));
        for (const auto& [path, lines] : filesBesideTheText())
            kept = kept || (lines.contains(handDraw(1)) &&
                            (path.startsWith(replacedCopiesFolder()) ||
                             told.join('\n').contains(QFileInfo(path).fileName())));
        EXPECT_TRUE(kept) << "lost; boxes: " << told.join('\n').toStdString();
    }
    static void writeLine(int fd, const QString& line) {
        const QByteArray bytes = gbkTextBytes({line});
        ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    }
};

// A handle opened for appending before the change, written through once the change is done. The
// text as it stands is among the replaced copies already (an earlier read replaced it), so that
// the taken text, held whole elsewhere whatever the change, is let go unless held.
TEST_P(AWriterHoldingTheText, WritesLaterIntoAFileThatStays) {
    putDrawsAmongReplaced(memoryDraws(), kUser, drawKeysOf(memoryDraws()));
    const int held = ::open(QFile::encodeName(text).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(held, 0);
    change();
    writeLine(held, handDraw(1));
    ::close(held);
    ASSERT_NO_FATAL_FAILURE(entry());  // a later change's tidy judges what it holds now
    expectHandDrawKept();
}

// The same handle written through and closed once the staged text is in place, before the change
// lets the taken text go: the change sees bytes it did not judge, and judges them.
TEST_P(AWriterHoldingTheText, WritesAndClosesBeforeTheTakenTextGoes) {
    int held = ::open(QFile::encodeName(text).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(held, 0);
    setFileEventWatcher([&](FileEvent event, const QString& path) {
        if (event != FileEvent::Renamed || path != text || held < 0) return;
        writeLine(held, handDraw(1));
        ::close(std::exchange(held, -1));
    });
    change();
    EXPECT_LT(held, 0);
    expectHandDrawKept();
}

// A script rewriting the text in place, a line at a time, on another thread, while the player
// types a draw: the change takes the text half written, and the script writes on into it.
TEST_P(AWriterHoldingTheText, RewritingLineByLineAcrossTheTake) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QStringList lines = *readGbkLines(text) << handDraw(1);
        std::atomic<int> written = 0;
        std::atomic<bool> taken = false;
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            if (event == FileEvent::MovedAside && path == takenPathOf(text)) taken = true;
        });
        std::thread writer([&] {
            const int fd = ::open(QFile::encodeName(text).constData(), O_WRONLY | O_TRUNC);
            const auto start = std::chrono::steady_clock::now();
            for (const QString& line : lines) {
                if (written == lines.size() / 2)
                    while (!taken &&
                           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                        std::this_thread::yield();
                writeLine(fd, line);
                ++written;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::close(fd);
        });
        while (written < lines.size() / 2) std::this_thread::yield();
        change();
        writer.join();
        setFileEventWatcher({});
        EXPECT_TRUE(taken);
        ASSERT_NO_FATAL_FAILURE(entry());
        expectHandDrawKept();
        buffer = *readGbkLines(text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EntryAndGridEdit, AWriterHoldingTheText,
    ::testing::Combine(::testing::Values(Change{"Entry", &TakeThenJudge::entry},
                                         Change{"GridEdit", &TakeThenJudge::gridEdit}),
                       ::testing::Values(LeaseAnswer{"", 0, 0},
                                         LeaseAnswer{"WithoutLeases", EINVAL, 0},
                                         LeaseAnswer{"OnNfs", EAGAIN, kNfsKind})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// Where the file system grants no lease, an ordinary entry still lets its taken text go (no
// process holds it), so the replaced copies do not grow with the entries: refused with EINVAL,
// and with EAGAIN on NFSv4 and SMB. A text linked into an NFS folder from a local program folder
// is taken beside the file it leads to, and that folder's kind is the one that counts.
class EntriesWithoutLeases : public TakeThenJudge,
                             public ::testing::WithParamInterface<LeaseAnswer> {};

TEST_P(EntriesWithoutLeases, LeaveTheReplacedCopiesSmall) {
    QString share;
    if (GetParam().onlyWhereLinked) {
        share = QFileInfo(dir_.path()).canonicalFilePath() + QStringLiteral("/网盘");
        const QString file = share + QStringLiteral("/我的 3D号码.TXT");
        ASSERT_TRUE(QDir().mkpath(share));
        ASSERT_TRUE(QFile::rename(text, file));
        ASSERT_TRUE(QFile::link(file, text));
    }
    const NetworkFolder folder(GetParam().error, GetParam().kind, RefusedPlacing::None, share);
    for (int n = 0; n < 25; ++n) ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_LE(replacedCopies(kUser).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(takenPathOf(userHistoryTextFile(kUser))));
    EXPECT_TRUE(ui_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(TakeThenJudge, EntriesWithoutLeases,
                         ::testing::Values(LeaseAnswer{"Refused", EINVAL, 0},
                                           LeaseAnswer{"OnNfs", EAGAIN, kNfsKind},
                                           LeaseAnswer{"OnSmb", EAGAIN, kSmb2Kind},
                                           LeaseAnswer{"LinkedOntoNfs", EAGAIN, kNfsKind, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A viewer that has the text open while a change takes it: the taken text goes among the replaced
// copies as it is, and leaves them at the first change after the viewer is closed, though it looks
// as it did.
class AReaderOfTheText : public TakeThenJudge, public ::testing::WithParamInterface<LeaseAnswer> {
  protected:
    NetworkFolder folder_{GetParam().error, GetParam().kind};
};

TEST_P(AReaderOfTheText, LeavesTheReplacedCopiesAtTheNextChangeOnceGone) {
    const int reader = ::open(QFile::encodeName(text).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_NO_FATAL_FAILURE(entry());
    ASSERT_EQ(replacedCopies(kUser).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_EQ(replacedCopies(kUser).size(), 1u) << "let go while held";
    ::close(reader);
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_EQ(replacedCopies(kUser), QStringList());
    EXPECT_TRUE(ui_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(TakeThenJudge, AReaderOfTheText,
                         ::testing::Values(LeaseAnswer{"WithALease", 0, 0},
                                           LeaseAnswer{"Refused", EINVAL, 0},
                                           LeaseAnswer{"OnNfs", EAGAIN, kNfsKind}),
                         [](const auto& info) { return std::string(info.param.name); });

// A viewer kept open on the text to the end of each session: its copy goes among the replaced
// copies, and the next session's first change judges what earlier sessions left there, so the
// net holds one copy at most whatever the number of sessions.
TEST_P(AReaderOfTheText, KeptOpenAcrossSessionsLeavesOneCopyAtMost) {
    for (int session = 0; session < 4; ++session) {
        SCOPED_TRACE(session);
        g.ReplacedNet = NetSession{};
        const bool viewer = session < 3;
        const int reader = viewer ? ::open(QFile::encodeName(text).constData(), O_RDONLY) : -1;
        ASSERT_NO_FATAL_FAILURE(entry());
        ASSERT_NO_FATAL_FAILURE(entry());
        EXPECT_LE(replacedCopies(kUser).size(), 1u)
            << replacedCopies(kUser).join('\n').toStdString();
        if (viewer) ::close(reader);
    }
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
}

// A text kept on another file system and linked in, which a change cannot move among the replaced
// copies where it must not go (another program holds it, or nothing can tell whether one does): it
// goes beside itself, on its own file system, under the net's name, and no change is refused or
// blocked. Once nothing holds it, the next change lets it go. Another file system is a disk of its
// own, or the program's own disk shown at another place by a bind mount, as a sandbox shows a
// home's folders: one device number, yet no rename crosses.
struct OtherFileSystem {
    const char* name;
    bool bindMount;
};
std::ostream& operator<<(std::ostream& out, const OtherFileSystem& other) {
    return out << other.name;
}

class ALinkedTextOnAnotherDisk : public TakeThenJudge,
                                 public ::testing::WithParamInterface<OtherFileSystem> {
  protected:
    void SetUp() override {
        TakeThenJudge::SetUp();
        if (GetParam().bindMount) {
            bound_ = std::make_unique<BindMount>(dir_.filePath(QStringLiteral("家/同步")),
                                                 dir_.filePath(QStringLiteral("沙盒/同步")));
            folder_ = bound_->path();
        } else {
            disk_ = std::make_unique<SmallDisk>(1 << 20);
            folder_ = disk_->path();
        }
        const QString unavailable = bound_ ? bound_->unavailable() : disk_->unavailable();
        ASSERT_TRUE(unavailable.isEmpty()) << unavailable.toStdString();
        file_ = QDir(folder_).filePath(QStringLiteral("我的 3D号码.TXT"));
        ASSERT_TRUE(moveFile(text, file_));
        ASSERT_TRUE(QFile::link(file_, text));
    }
    // Every draw is in the linked file, the link unchanged, and nothing but the file and the
    // net's copies beside it.
    QStringList besideTheFile() const {
        EXPECT_EQ(QFileInfo(text).symLinkTarget(), file_);
        EXPECT_EQ(parseWholeHistory(readGbkLines(file_).value_or(QStringList())).draws,
                  memoryDraws());
        QStringList copies;
        for (const QString& name :
             QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (isReplacedCopyName(name))
                copies << name;
            else
                EXPECT_EQ(name, QFileInfo(file_).fileName());
        }
        return copies;
    }
    // The boxes shown, none of which may tell of a failure.
    void expectNoFailureTold() const {
        for (const ScriptedUi::Shown& box : ui_.messages)
            for (const char* word : {"出错", "未能", "失败"})
                EXPECT_FALSE(box.text.contains(QString::fromUtf8(word))) << box.text.toStdString();
    }

    std::unique_ptr<SmallDisk> disk_;
    std::unique_ptr<BindMount> bound_;
    QString folder_;
    QString file_;
};

TEST_P(ALinkedTextOnAnotherDisk, HeldByAReaderNeverBlocksAnEntry) {
    const int count = g.DrawCount;
    const int reader = ::open(QFile::encodeName(file_).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    for (int n = 0; n < 5; ++n) ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_EQ(besideTheFile().size(), 1);
    ::close(reader);
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_EQ(g.DrawCount, count + 6);
    EXPECT_EQ(besideTheFile(), QStringList());
    EXPECT_EQ(replacedCopies(kUser), QStringList());
    expectNoFailureTold();
}

// The copy a reader held waits beside the file as the net's, known by the program's record of it.
// Once the player's editor saved a file of its own at that name, the file there is the player's:
// it stands with its bytes, though the history holds every draw of it, and is no longer the net's.
TEST_P(ALinkedTextOnAnotherDisk, ACopyBesideSavedOverIsThePlayers) {
    const int reader = ::open(QFile::encodeName(file_).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_NO_FATAL_FAILURE(entry());
    const QStringList copies = replacedCopies(kUser);
    ASSERT_EQ(copies.size(), 1);
    const QByteArray saved = fileBytes(copies[0]);
    ASSERT_TRUE(saveFile(copies[0], saved));
    ::close(reader);
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_EQ(fileBytes(copies[0]), saved);
    EXPECT_EQ(replacedCopies(kUser), QStringList());
    expectNoFailureTold();
}

// The text before a delete or a grid edit, which goes among the replaced copies as an earlier
// state, held by a reader: it cannot be copied across and removed, so it goes beside itself too.
TEST_P(ALinkedTextOnAnotherDisk, ADeleteOrAGridEditWhileHeldIsNeverRefused) {
    const int reader = ::open(QFile::encodeName(file_).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_NO_FATAL_FAILURE(deleteLast());
    ASSERT_NO_FATAL_FAILURE(gridEdit());
    ::close(reader);
    EXPECT_EQ(besideTheFile().size(), 1);
    expectNoFailureTold();
}

// In a sandbox's own PID namespace, on a folder that refuses leases as NFSv4 does, no process can
// be seen to hold the text: every taken text goes beside itself, and every entry is saved.
TEST_P(ALinkedTextOnAnotherDisk, InASandboxWithoutLeasesEveryEntryIsSaved) {
    const NetworkFolder folder(EAGAIN, kNfsKind);
    const int count = g.DrawCount;
    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
        for (int n = 0; n < 5; ++n)
            if (entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                                history(), filnum())
                    .action != EntryResult::Action::Stored)
                return 10 + n;
        if (g.DrawCount != count + 5) return 2;
        if (parseWholeHistory(readGbkLines(file_).value_or(QStringList())).draws != memoryDraws())
            return 3;
        for (const ScriptedUi::Shown& box : ui_.messages)
            for (const char* word : {"出错", "未能", "失败"})
                if (box.text.contains(QString::fromUtf8(word))) return 4;
        return 0;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(QFileInfo(text).symLinkTarget(), file_);
    EXPECT_FALSE(QFileInfo::exists(takenPathOf(file_)));
    EXPECT_FALSE(QFileInfo::exists(stagedTextPathOf(file_)));
}

INSTANTIATE_TEST_SUITE_P(TakeThenJudge, ALinkedTextOnAnotherDisk,
                         ::testing::Values(OtherFileSystem{"OfItsOwn", false},
                                           OtherFileSystem{"ABindMountOfTheProgramsOwn", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text saved in its place by an editor that renames its file over the text (as many do), at
// the moment the change would put its own there: the change finds it standing and takes it.
TEST_F(TakeThenJudge, ATextSavedWhereTheChangePutsItsOwnIsTakenInTurn) {
    bool saved = false;
    setSaveFaultHook([&](const QString& path, SaveStep step) {
        if (path == text && step == SaveStep::Rename && !saved && !QFileInfo::exists(text)) {
            saved = true;
            save(1);
        }
        return false;
    });
    entry();
    setSaveFaultHook({});
    ASSERT_TRUE(saved);
    expectEveryHandDrawHeldAndTold(1);
    EXPECT_EQ(ui_.messages.size(), 1u);
}

// A folder, or a file that can neither be judged nor moved, where the text would be taken: the
// change refuses to replace the text, and its box names that obstacle and what to do with it.
// Once the player removed it, the next change puts the text in place.
TEST_F(TakeThenJudge, AnObstacleWhereTheTextIsTakenIsNamed) {
    ASSERT_TRUE(QDir().mkpath(takenPathOf(text)));
    entry();
    ASSERT_EQ(ui_.messages.size(), 1u);
    const QString box = ui_.lastMessage();
    EXPECT_TRUE(box.contains(takenPathOf(text) + QStringLiteral(" 已被一个文件夹占用")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("移到别处或删除"))) << box.toStdString();
    EXPECT_EQ(readGbkLines(text), buffer);
    // The next change is saved all the same: the text the first one left staged refuses nothing.
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_TRUE(ui_.lastMessage().contains(QStringLiteral(" 已被一个文件夹占用")))
        << ui_.lastMessage().toStdString();
    ASSERT_TRUE(QDir(takenPathOf(text)).removeRecursively());
    entry();
    EXPECT_EQ(parseWholeHistory(*readGbkLines(text)).draws, memoryDraws());
}

// A folder at the text's own name is no text to take: the change tries once, and its box says
// what stands there and what to do. Once the player moved the folder, the next change puts the
// text in place, and the folder keeps what it holds.
TEST_F(TakeThenJudge, AFolderAtTheTextsNameIsToldAsAFolderAtOnce) {
    ASSERT_TRUE(QFile::remove(text));
    ASSERT_TRUE(QDir().mkpath(text));
    ASSERT_TRUE(writeGbkLines(text + QStringLiteral("/笔记.TXT"), buffer));
    int placings = 0;
    setSaveFaultHook([&](const QString& path, SaveStep step) {
        placings += path == text && step == SaveStep::Rename;
        return false;
    });
    entry();
    EXPECT_EQ(placings, 1);
    ASSERT_EQ(ui_.messages.size(), 1u);
    const QString box = ui_.lastMessage();
    EXPECT_EQ(
        box.toStdString(),
        QStringLiteral("历史号码已保存，但历史号码文本 %1 未能按历史号码更新：一个同名的文件夹"
                       "占用了这个文件名。请将这个文件夹移到别处或改名。\n新的历史号码文本留"
                       "在 %2，下次打开本用户的历史号码时将再试一次。")
            .arg(text, stagedHistoryTextPath(kUser))
            .toStdString());
    EXPECT_EQ(boxRuleBreachesOnScreens({box}).join('\n').toStdString(), "");
    const QString moved = text + QStringLiteral(" 文件夹");
    ASSERT_TRUE(QDir().rename(text, moved));
    entry();
    EXPECT_EQ(parseWholeHistory(*readGbkLines(text)).draws, memoryDraws());
    EXPECT_EQ(readGbkLines(moved + QStringLiteral("/笔记.TXT")), buffer);
    EXPECT_EQ(ui_.messages.size(), 1u) << ui_.lastMessage().toStdString();
}

// A player keeps the history text in a folder of its own (a synced one) and links it in. A change
// takes, judges and places the file the link leads to, beside it, and the link stays; a draw the
// player added to that file is kept beside it and named. Where a change ended once it took the
// file, the link leads nowhere: the next opening puts the file back and then places the text, and
// a change finding the file taken (a placing that could not put it back) judges it and places.
// Where it ended once the file taken had gone among the replaced copies, before its own text was
// placed, the next opening places the staged text where the link leads, without a word.
TEST_F(TakeThenJudge, ALinkedTextChangesWhereItLeadsAndStaysALink) {
    const QString file = dir_.filePath(QStringLiteral("同步/我的 3D号码.TXT"));
    const QDir synced = QFileInfo(file).dir();
    ASSERT_TRUE(synced.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(QFile::rename(text, file));
    ASSERT_TRUE(QFile::link(file, text));
    const auto expectTheLinkLeadsToTheHistory = [&] {
        EXPECT_EQ(QFileInfo(text).symLinkTarget(), file);
        EXPECT_EQ(parseWholeHistory(readGbkLines(file).value_or(QStringList())).draws,
                  memoryDraws());
        // Nothing of the placing is left, here or beside the link.
        for (const QString& name : synced.entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(name == QFileInfo(file).fileName() ||
                        name.contains(QStringLiteral(" 保留 ")))
                << name.toStdString();
        EXPECT_EQ(QDir(programPath(kDigitHistoryFolder)).entryList(QDir::Files | QDir::System),
                  QStringList{historyTextName(kUser)});
    };
    entry();
    expectTheLinkLeadsToTheHistory();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();

    buffer = *readGbkLines(file);
    save(1);
    entry();
    expectTheLinkLeadsToTheHistory();
    ASSERT_TRUE(QFile::remove(expectOneKeptFileNamed(synced)));

    ui_.messages.clear();
    ASSERT_TRUE(QFile::copy(file, file + QStringLiteral(".new")));
    ASSERT_TRUE(QFile::rename(file, takenPathOf(file)));
    bringHistoryTextInLine();
    expectTheLinkLeadsToTheHistory();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();

    ASSERT_TRUE(QFile::rename(file, takenPathOf(file)));
    entry();
    expectTheLinkLeadsToTheHistory();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();

    ASSERT_TRUE(QFile::copy(file, file + QStringLiteral(".new")));
    ASSERT_TRUE(QFile::remove(file));
    bringHistoryTextInLine();
    expectTheLinkLeadsToTheHistory();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
}

// A link at the text's name that leads nowhere or to a folder is the player's to mend: the change
// says where it leads and what to do, and leaves the link and what it leads to as they are.
// Nothing is staged beside where it leads: a folder there may be the empty mount point of a disk
// not mounted now, and a text beside a folder would stay there once the link leads to a file.
TEST_F(TakeThenJudge, ALinkThatLeadsNowhereOrToAFolderIsToldAndLeftAsItIs) {
    const QString synced = dir_.filePath(QStringLiteral("同步"));
    const struct {
        const char* label;
        QString leadsTo;
        bool folder;       // a folder stands where it leads
        const char* told;  // what the box says stands there
    } cases[] = {
        {"nowhere", synced + QStringLiteral("/我的 3D号码.TXT"), false, "不存在"},
        {"to a folder", synced + QStringLiteral("/号码"), true, "是一个文件夹"},
        {"into a folder that is gone", dir_.filePath(QStringLiteral("不在了/我的 3D号码.TXT")),
         false, "不存在"},
    };
    ASSERT_TRUE(QFile::remove(text));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        ui_.messages.clear();
        ASSERT_TRUE(QDir().mkpath(synced));
        if (test.folder) {
            ASSERT_TRUE(QDir().mkpath(test.leadsTo));
        }
        ASSERT_TRUE(QFile::link(test.leadsTo, text));
        entry();
        ASSERT_EQ(ui_.messages.size(), 1u);
        const QString box = ui_.lastMessage();
        EXPECT_TRUE(box.contains(QStringLiteral("历史号码文本 %1 未能按历史号码更新：这个文本是一个"
                                                "链接，它指向的 %2 %3")
                                     .arg(text, test.leadsTo, QString::fromUtf8(test.told))))
            << box.toStdString();
        EXPECT_EQ(boxRuleBreachesOnScreens({box}).join('\n').toStdString(), "");
        EXPECT_EQ(QFileInfo(text).symLinkTarget(), test.leadsTo);
        EXPECT_EQ(QFileInfo(test.leadsTo).isDir(), test.folder);
        EXPECT_EQ(QFileInfo::exists(test.leadsTo), test.folder);
        EXPECT_FALSE(QFileInfo::exists(test.leadsTo + QStringLiteral(".new")));
        ASSERT_TRUE(QFile::remove(text));
        ASSERT_TRUE(QDir(synced).removeRecursively());
    }
}

// A text linked onto a disk that is then unmounted: its mount point is an empty folder of the
// system disk, where a text would be hidden once the disk is back. No change and no opening
// writes there while the disk is away; each tells that the text the link leads to is missing
// and what to do. Once the disk is back, the next change brings its text up to the history.
TEST_F(TakeThenJudge, NothingIsWrittenWhereALinkLeadsWhileItsDiskIsAway) {
    const SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const QString mountPoint = dir_.filePath(QStringLiteral("移动盘"));
    const auto mount = [&] {
        auto mounted = std::make_unique<BindMount>(disk.path(), mountPoint);
        EXPECT_TRUE(mounted->unavailable().isEmpty()) << mounted->unavailable().toStdString();
        return mounted;
    };
    std::unique_ptr<BindMount> mounted = mount();
    const QString file = mountPoint + QStringLiteral("/我的 3D号码.TXT");
    ASSERT_TRUE(QFile::copy(text, file));
    ASSERT_TRUE(QFile::remove(text));
    ASSERT_TRUE(QFile::link(file, text));
    mounted.reset();
    const auto bareMountPoint = [&] {
        return QDir(mountPoint)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const auto expectToldTheDiskIsAway = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(ui_.messages.size(), 1u) << ui_.lastMessage().toStdString();
        EXPECT_TRUE(ui_.lastMessage().contains(
            QStringLiteral("这个文本是一个链接，它指向的 %1 不存在。它在一个没有接上的磁盘上时，"
                           "请接上这个磁盘")
                .arg(file)))
            << ui_.lastMessage().toStdString();
        EXPECT_EQ(bareMountPoint(), QStringList());
        ui_.messages.clear();
    };
    ui_.messages.clear();
    entry();
    expectToldTheDiskIsAway("an entry");
    bringHistoryTextInLine();
    expectToldTheDiskIsAway("the next start");
    entry();
    expectToldTheDiskIsAway("an entry after it");

    mounted = mount();
    for (const char* when : {"an entry with the disk back", "the next start"}) {
        SCOPED_TRACE(when);
        if (QLatin1String(when) == QLatin1String("the next start"))
            bringHistoryTextInLine();
        else
            entry();
        EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
        EXPECT_EQ(parseWholeHistory(readGbkLines(file).value_or(QStringList())).draws,
                  memoryDraws());
    }
    mounted.reset();
    EXPECT_EQ(bareMountPoint(), QStringList());
}

// A linked text whose folder the program may not write: the change is refused, and the box names
// that folder, not the link, and says why.
TEST_F(TakeThenJudge, ALinkedTextInAReadOnlyFolderNamesTheFolderAndWhy) {
    const QString synced = dir_.filePath(QStringLiteral("同步"));
    const QString file = synced + QStringLiteral("/我的 3D号码.TXT");
    ASSERT_TRUE(QDir().mkpath(synced));
    ASSERT_TRUE(QFile::rename(text, file));
    ASSERT_TRUE(QFile::link(file, text));
    const ReadOnlyPath readOnly(synced);
    ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();
    EXPECT_EQ(entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                              history(), filnum())
                  .action,
              EntryResult::Action::Failed);
    EXPECT_TRUE(ui_.lastMessage().contains(QStringLiteral("新的历史号码文本未能写入文件夹 %1：%2")
                                               .arg(synced, fileFailureReason(EROFS))))
        << ui_.lastMessage().toStdString();
}

// A text found waiting where the program takes the text (left by a change or an opening that
// ended there) is told by the name it was found under; a text the change takes now by the text's
// own name, where the player had it.
TEST_F(TakeThenJudge, ATakenTextIsToldByTheNameItWasFoundUnder) {
    const struct {
        const char* label;
        bool leftTaken;  // the player's text waits at "<text>.taken"; else it is the text
        bool atOpening;  // judged when the history is brought in line; else by an entry
    } cases[] = {
        {"found waiting by a change", true, false},
        {"found waiting at an opening", true, true},
        {"taken by the change", false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        ui_.messages.clear();
        const QString at = test.leftTaken ? takenPathOf(text) : text;
        ASSERT_TRUE(writeGbkLines(at, *readGbkLines(text) + QStringList{handDraw(1)}));
        if (test.atOpening)
            bringHistoryTextInLine();
        else
            entry();
        ASSERT_EQ(ui_.messages.size(), 1u);
        const QString box = ui_.lastMessage();
        EXPECT_TRUE(
            box.startsWith(QStringLiteral("历史号码文本 %1 中有 1 期历史号码是现在的历史号码中"
                                          "没有的，")
                               .arg(at)))
            << box.toStdString();
        EXPECT_FALSE(QFileInfo::exists(takenPathOf(text)));
        for (const auto& [path, lines] : filesBesideTheText()) {
            if (path.contains(QStringLiteral(" 保留 "))) {
                ASSERT_TRUE(QFile::remove(path));
            }
        }
    }
}

TEST_F(TakeThenJudge, OrdinaryUseStaysQuiet) { expectQuietSession(); }

// Where the file system's times are whole seconds, and by hard links where it refuses
// RENAME_NOREPLACE.
TEST_F(TakeThenJudge, OrdinaryUseStaysQuietOnAWholeSecondDisk) {
    const WholeSecondDisk disk(programPath(kDigitHistoryFolder), 8 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    ASSERT_TRUE(writeHistoryText());
    expectQuietSession();
    const NetworkFolder refusing(RefusedPlacing::NoReplaceFlag);
    expectQuietSession();
}

// The player moved the program folder to another disk and linked it back, then linked the
// history text to a synced folder with "ln -sr", whose relative target climbs out of the real
// folder the link stands in. Followed as the kernel follows it, an entry lands in the synced file,
// never in the file the target would name spelled from the linked program folder (a copy the
// player keeps there), and a draw the player added to the synced file is kept beside it and named.
TEST_F(TakeThenJudge, ATextLinkedRelativelyFromAMovedProgramFolderChangesWhereItLeads) {
    const QString moved = programDir();
    const QString linked = dir_.filePath(QStringLiteral("家/.local/share/lotto3d"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(linked).path()));
    ASSERT_EQ(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(linked)), 0);
    setProgramFolders(linked, settingsDir());
    text = userHistoryTextPath(kUser);
    const QString file = dir_.filePath(QStringLiteral("同步/我的 3D号码.TXT"));
    const QDir synced = QFileInfo(file).dir();
    ASSERT_TRUE(synced.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(QFile::rename(text, file));
    // From the real folder, as "ln -sr" writes it: two folders up is dir_, not the linked share.
    const QByteArray target = QByteArrayLiteral("../../同步/我的 3D号码.TXT");
    ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(text)), 0);
    const QString spelled = dir_.filePath(QStringLiteral("家/.local/share/同步/我的 3D号码.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(spelled).path()));
    ASSERT_TRUE(writeGbkLines(spelled, buffer));
    const QByteArray spelledBytes = fileBytes(spelled);
    const auto expectTheLinkLeadsToTheHistory = [&] {
        char held[4096];
        const ssize_t length = ::readlink(QFile::encodeName(text).constData(), held, sizeof held);
        ASSERT_GT(length, 0);
        EXPECT_EQ(QByteArray(held, length), target);
        EXPECT_EQ(QFileInfo(text).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
        EXPECT_EQ(parseWholeHistory(readGbkLines(file).value_or(QStringList())).draws,
                  memoryDraws());
        EXPECT_TRUE(fileBytes(spelled) == spelledBytes) << "the player's copy was written";
        for (const ScriptedUi::Shown& box : ui_.messages)
            EXPECT_FALSE(box.text.contains(QStringLiteral("不存在"))) << box.text.toStdString();
    };
    entry();
    expectTheLinkLeadsToTheHistory();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();

    // The player's editor saves through the link, as the kernel follows it.
    QFile editor(text);
    ASSERT_TRUE(editor.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_GT(editor.write(gbkTextBytes(*readGbkLines(file) << handDraw(1))), 0);
    editor.close();
    entry();
    expectTheLinkLeadsToTheHistory();
    expectOneKeptFileNamed(synced);
}

}  // namespace
