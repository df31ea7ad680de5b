// The tidy of the replaced copies plans on what the session read of each file, and reads only a
// file it is about to let go (taken aside first) and the files whose draws let it go: no entry or
// grid edit reads the files it keeps, and a file is let go only by the bytes it holds then.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QSet>
#include <functional>

#include "common/state.h"
#include "history/grid_edit.h"
#include "history/history_fixture.h"
#include "history/keeping/replaced_copies.h"
#include "history/keeping/taken_aside.h"
#include "history/manual_entry.h"
#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/file_moves.h"
#include "storage/gbk_text.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/history_fixture.h"
#include "support/network_folder.h"
#include "support/whole_second_disk.h"

namespace {

class ReplacedTidy : public HistoryFixture {
  protected:
    const NewDraw a{2004001, {1, 2, 3}}, b{2004002, {4, 5, 6}}, x{2099001, {0, 0, 0}},
        y{2099002, {1, 1, 1}}, z{2099003, {2, 2, 2}};

    void SetUp() override {
        HistoryFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(replacedCopiesFolder()));
    }
    // A file of the folder, the nth the program put there.
    QString put(int n, const std::vector<NewDraw>& draws) {
        const QString path =
            QDir(replacedCopiesFolder())
                .filePath(kUser + QStringLiteral(" 替换 %1 第%2份.TXT")
                                      .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))
                                      .arg(n));
        EXPECT_TRUE(saveFile(path, historyTextBytes(draws)));
        return path;
    }
};

// A file the session read as holding only the history's draws, written to since, is judged by the
// bytes it holds when taken: it stays with the draw added. So does a file whose draws a newer file
// was read to hold, where that newer file no longer holds them.
TEST_F(ReplacedTidy, AFileGoesOnlyByWhatItAndItsHoldersHoldNow) {
    const QString edited = put(1, {a, b});
    tidyReplacedCopies(kUser, drawKeysOf({a}));  // read: it holds b, which the history lacks
    ASSERT_TRUE(QFile::exists(edited));
    ASSERT_TRUE(saveFile(edited, historyTextBytes({a, b, z})));
    tidyReplacedCopies(kUser, drawKeysOf({a, b}), false);
    EXPECT_EQ(fileBytes(edited), historyTextBytes({a, b, z}));

    const QString older = put(2, {y});
    const QString newer = put(3, {x, y});
    {
        const ReplacedCopyInUse reading(older);  // read, but kept while a read takes it
        tidyReplacedCopies(kUser, drawKeysOf({a, b}));
    }
    ASSERT_TRUE(QFile::exists(older));
    ASSERT_TRUE(saveFile(newer, historyTextBytes({x})));
    tidyReplacedCopies(kUser, drawKeysOf({a, b}), false);
    EXPECT_EQ(fileBytes(older), historyTextBytes({y}));
    EXPECT_EQ(replacedCopies(kUser).size(), 3);
    EXPECT_TRUE(QDir(replacedCopiesFolder()).entryList({"*.taken"}).isEmpty());

    // Held whole by the history, they go.
    tidyReplacedCopies(kUser, drawKeysOf({a, b, x, y}), false);
    EXPECT_EQ(replacedCopies(kUser), QStringList{edited});
    tidyReplacedCopies(kUser, drawKeysOf({a, b, z}), false);
    EXPECT_EQ(replacedCopies(kUser), QStringList());
}

// A fresh session knows no file of the net: its first tidy, an entry's too, reads the files an
// earlier session left there once (a copy a viewer held to that session's end goes), and an
// entry's tidy after it reads no file the session does not know.
TEST_F(ReplacedTidy, AFreshSessionJudgesTheNetOnceAtItsFirstTidy) {
    const QString file = put(1, {a});
    tidyReplacedCopies(kUser, drawKeysOf({b}));  // read: it holds a, which the history lacks
    ASSERT_EQ(replacedCopies(kUser), QStringList{file});

    g.ReplacedNet = NetSession{};
    tidyReplacedCopies(kUser, drawKeysOf({a, b}), false);
    EXPECT_EQ(replacedCopies(kUser), QStringList()) << "left by an earlier session for good";

    const QString unknown = put(2, {a});
    tidyReplacedCopies(kUser, drawKeysOf({a, b}), false);
    EXPECT_EQ(replacedCopies(kUser), QStringList{unknown}) << "an entry's tidy read a file";
}

// A newer file the plan counted on, found changed when read to let an older file go, is planned
// on by what it holds now for the rest of the tidy: the older file it no longer holds stays, and
// one it now holds goes.
TEST_F(ReplacedTidy, AHolderFoundChangedIsPlannedOnByWhatItHoldsNow) {
    const QString newest = put(3, {x, y});
    tidyReplacedCopies(kUser, drawKeysOf({a}));  // read as holding x and y
    ASSERT_TRUE(saveFile(newest, historyTextBytes({x, z})));
    const QString oldest = put(1, {z});
    const QString middle = put(2, {y});
    tidyReplacedCopies(kUser, drawKeysOf({a}));
    EXPECT_EQ(replacedCopies(kUser), (QStringList{middle, newest}));
    EXPECT_EQ(fileBytes(middle), historyTextBytes({y}));
    EXPECT_EQ(fileBytes(newest), historyTextBytes({x, z}));
}

// Whether a file goes by what the history and a newer file hold, wherever among its draws the
// ones the history lacks stand: the plan looks at them newest first, and takes aside no file that
// stays.
struct HeldCase {
    const char* name;
    std::vector<int> own;    // the file's draws of its own, by index among `ownDraws` below
    std::vector<int> held;   // the history's draws it repeats, by index, -1 for all
    std::vector<int> newer;  // the own draws a newer file holds too
    bool goes;
};

void PrintTo(const HeldCase& test, std::ostream* out) { *out << test.name; }

class HeldByPlan : public ReplacedTidy, public ::testing::WithParamInterface<HeldCase> {
  protected:
    // The history, draws 2004001..2004010.
    static std::vector<NewDraw> historyDraws() {
        std::vector<NewDraw> draws;
        for (int n = 1; n <= 10; ++n) draws.push_back({2004000 + n, {n % 10, 2, 3}});
        return draws;
    }
    // Draws of the files' own: before the history, among it (the number of one of its draws, other
    // digits) and after it.
    static std::vector<NewDraw> ownDraws() {
        return {
            {2003365, {9, 9, 9}}, {2004005, {0, 0, 0}}, {2004011, {1, 1, 1}}, {2004012, {2, 2, 2}}};
    }
};

TEST_P(HeldByPlan, AFileGoesWhereTheHistoryAndNewerFilesHoldEveryDrawOfIt) {
    const HeldCase& test = GetParam();
    const std::vector<NewDraw> history = historyDraws();
    std::vector<NewDraw> draws, newerDraws{{2099009, {4, 4, 4}}};  // the newer file stays
    for (int index : test.own) draws.push_back(ownDraws()[index]);
    for (int index : test.newer) newerDraws.push_back(ownDraws()[index]);
    if (test.held == std::vector<int>{-1}) {
        draws.insert(draws.end(), history.begin(), history.end());
    } else {
        for (int index : test.held) draws.push_back(history[index]);
    }
    std::ranges::sort(draws, {}, &NewDraw::issue);
    const QString file = put(1, draws);
    const QString newer = put(2, newerDraws);
    bool taken = false;  // a file the plan lets go is taken aside to be judged
    setFileEventWatcher([&](FileEvent event, const QString& path) {
        taken = taken || (event == FileEvent::Renamed && path == takenPathOf(file));
    });
    tidyReplacedCopies(kUser, drawKeysOf(history));
    setFileEventWatcher({});
    EXPECT_EQ(replacedCopies(kUser), test.goes ? QStringList{newer} : (QStringList{file, newer}));
    if (test.goes) return;
    EXPECT_FALSE(taken) << "the plan let go a file that holds a draw of its own";
    // It stayed for its own draws: once the history holds them too, it goes.
    std::vector<NewDraw> all = history;
    all.insert(all.end(), draws.begin(), draws.end());
    tidyReplacedCopies(kUser, drawKeysOf(all));
    EXPECT_EQ(replacedCopies(kUser), QStringList{newer});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldByPlan,
    ::testing::Values(
        // The text before a delete: the history and the draw deleted.
        HeldCase{"TheHistoryAndANewerDraw", {2}, {-1}, {}, false},
        HeldCase{"TheHistoryAndAnOlderDraw", {0}, {-1}, {}, false},
        HeldCase{"OtherDigitsOfADrawOfTheHistory", {1}, {-1}, {}, false},
        HeldCase{"TheHistoryAndNewerDrawsANewerFileHolds", {2, 3}, {-1}, {2, 3}, true},
        HeldCase{"DrawsOfItsOwnAtBothEndsOneHeldByANewerFile", {0, 3}, {-1}, {3}, false},
        HeldCase{
            "OwnDrawsAtBothEndsAndAmongAllHeldByANewerFile", {0, 1, 3}, {1, 4, 9}, {0, 1, 3}, true},
        HeldCase{"SomeOfTheHistorysDrawsAlone", {}, {0, 2, 3, 7, 9}, {}, true},
        HeldCase{"TheHistorysNewestAndOldestDrawsAlone", {}, {0, 9}, {}, true}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// A file of the folder a tidy took aside, left so by a process that ended, goes back under its
// name; where a file stands there now, that file stays as it is and the taken one comes under a
// new number. Where something stands at its "<file>.taken" name, a tidy does not take it aside:
// the file stays, without a word, until the name is free.
TEST_F(ReplacedTidy, ATakenFileGoesBackAndNeverOverAnother) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "a file saved at its name since" : "its name free");
        const QString file = put(1, {x});
        const QString taken = takenPathOf(file);
        ASSERT_TRUE(QFile::rename(file, taken));
        if (saved) {
            ASSERT_TRUE(saveFile(file, historyTextBytes({y})));
        }
        const QStringList copies = replacedCopies(kUser);
        EXPECT_FALSE(QFileInfo::exists(taken));
        ASSERT_EQ(copies.size(), saved ? 2 : 1);
        EXPECT_EQ(copies.first(), file);
        EXPECT_EQ(fileBytes(file), historyTextBytes({saved ? y : x}));
        if (saved) {
            EXPECT_EQ(fileBytes(copies.last()), historyTextBytes({x}));
        }
        for (const QString& copy : copies) ASSERT_TRUE(QFile::remove(copy));
    }

    const QString held = put(1, {a});
    ASSERT_TRUE(QDir().mkpath(takenPathOf(held)));
    EXPECT_NO_THROW(tidyReplacedCopies(kUser, drawKeysOf({a})));
    EXPECT_EQ(replacedCopies(kUser), QStringList{held});
    ASSERT_TRUE(QDir().rmdir(takenPathOf(held)));
    tidyReplacedCopies(kUser, drawKeysOf({a}));
    EXPECT_EQ(replacedCopies(kUser), QStringList());
}

// A file the history holds whole that another program holds open stays, and while it looks as it
// did (size, times, inode) and is still held no tidy takes it aside and reads it again: an entry
// beside many such files costs no more per file. Once it changes, by its times alone too, it is
// judged again; once its reader has gone, it goes at the next change.
TEST_F(ReplacedTidy, AHeldFileIsJudgedAgainOnlyOnceItChanges) {
    const DrawKeys history = drawKeysOf({a, b});
    const struct {
        const char* name;
        std::function<bool(const QString& path, QFile& holder)> change;
        bool goes;  // the file at its name then is no longer the one held, or no longer held
    } changes[] = {
        {"its reader gone",
         [](const QString&, QFile& holder) {
             holder.close();
             return true;
         },
         true},
        {"its times",
         [](const QString& path, QFile&) {
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
         },
         false},
        {"its bytes, written in place",
         [&](const QString& path, QFile&) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) &&
                    file.write(historyTextBytes({a, b})) == historyTextBytes({a, b}).size();
         },
         false},
        {"a file saved at its name",
         [&](const QString& path, QFile&) { return saveFile(path, historyTextBytes({a})); }, true},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const QString file = put(1, {a});
        QFile holder(file);
        ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        int judged = 0;
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            judged += event == FileEvent::MovedAside && path == takenPathOf(file);
        });
        tidyReplacedCopies(kUser, history);
        ASSERT_EQ(judged, 1);
        ASSERT_EQ(replacedCopies(kUser), QStringList{file});

        tidyReplacedCopies(kUser, history, false);
        tidyReplacedCopies(kUser, history);
        EXPECT_EQ(judged, 1) << "taken aside again as it was";

        ASSERT_TRUE(change.change(file, holder));
        tidyReplacedCopies(kUser, history, false);
        setFileEventWatcher({});
        EXPECT_EQ(judged, 2);
        EXPECT_EQ(replacedCopies(kUser), change.goes ? QStringList() : QStringList{file});
        holder.close();
        for (const QString& copy : replacedCopies(kUser)) ASSERT_TRUE(QFile::remove(copy));
    }
}

// The same for a file old enough to go by age that another program holds open: it stays while
// held, and the first tidy after its reader has gone lets it go, though it looks as it did.
TEST_F(ReplacedTidy, AHeldOldFileGoesOnceItsReaderHasGone) {
    WholeSecondDisk disk(replacedCopiesFolder(), 8 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const QString stamp =
        QDateTime::currentDateTime().addDays(-kReplacedCopiesDays - 10).toString("yyyyMMdd-HHmmss");
    const QString old = QDir(replacedCopiesFolder())
                            .filePath(kUser + QStringLiteral(" 替换 %1 第1份.TXT").arg(stamp));
    ASSERT_TRUE(saveFile(old, historyTextBytes({x})));
    ASSERT_EQ(disk.setTimesBack({old}, (kReplacedCopiesDays + 10) * 86400LL), QString());
    for (int n = 2; n <= kReplacedCopiesKept + 1; ++n) put(n, {{2098000 + n, {n % 10, 0, 0}}});
    QFile holder(old);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    tidyReplacedCopies(kUser, drawKeysOf({a}));
    tidyReplacedCopies(kUser, drawKeysOf({a}), false);
    ASSERT_TRUE(replacedCopies(kUser).contains(old));

    holder.close();
    tidyReplacedCopies(kUser, drawKeysOf({a}), false);
    EXPECT_FALSE(replacedCopies(kUser).contains(old));
}

// Where neither a lease nor the witness can tell whether another program holds a file (a
// sandbox's own PID namespace, on a folder that grants no lease), no file goes as held elsewhere,
// but the age rule still holds: a file named 200 days back and untouched since goes where 30 newer
// stand beside it, so the net keeps the newest 30 and grows no further. A file changed in those
// days stays, however old its name: a draw a writer outside the sandbox has just added to it (and
// holds it open still), or its modification time set back by hand, which leaves its change time
// now.
TEST_F(ReplacedTidy, InASandboxOldFilesStillGoByAge) {
    WholeSecondDisk disk(replacedCopiesFolder(), 8 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const QString stamp = QDateTime::currentDateTime().addDays(-200).toString("yyyyMMdd-HHmmss");
    QStringList files;
    for (int n = 1; n <= kReplacedCopiesKept + 3; ++n) {
        files << QDir(replacedCopiesFolder())
                     .filePath(kUser + QStringLiteral(" 替换 %1 第%2份.TXT").arg(stamp).arg(n));
        ASSERT_TRUE(saveFile(files.last(), historyTextBytes({a})));
    }
    ASSERT_EQ(disk.setTimesBack(files, 200 * 86400LL), QString());
    const int writer = ::open(QFile::encodeName(files[1]).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(writer, 0);
    const QByteArray added = gbkTextBytes({QStringLiteral("2099001 000")});
    ASSERT_EQ(::write(writer, added.constData(), added.size()), added.size());
    const timespec modifiedLongAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 200 * 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(files[2]).constData(), modifiedLongAgo, 0),
              0);
    const NetworkFolder folder(EINVAL);
    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
        tidyReplacedCopies(kUser, drawKeysOf({a}), false);
        return int(replacedCopies(kUser).size());
    });
    ::close(writer);
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, kReplacedCopiesKept + 2);
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_EQ(fileBytes(files[1]), historyTextBytes({a}) + added);
    EXPECT_TRUE(QFile::exists(files[2]));
}

// A player's own files of the net's name form in the folder the history text stands in (a file
// of the net moved out of it to keep its draws, one of today, one of the older name form) are
// the player's: no tidy judges them, by what they hold or by age, and none holds a draw for a
// file of the net. Beside a net past its bound, through entries while a reader holds the text,
// one once it has gone, and one in a sandbox without leases: every file stands with its bytes,
// and every entry is saved. Linked onto another disk, the text that reader held waits beside it
// as the net's, and goes once the reader has gone.
struct PlayersFolder {
    const char* name;
    bool linked;  // the text is linked in from another disk
};

class APlayersFilesOfTheNetsNameForm : public ReplacedTidy,
                                       public ::testing::WithParamInterface<PlayersFolder> {
  protected:
    bool entry() {
        return entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                               history(), filnum())
                   .action == EntryResult::Action::Stored;
    }
};

TEST_P(APlayersFilesOfTheNetsNameForm, StandWithTheirBytes) {
    std::vector<NewDraw> drawn;
    for (int n = 1; n <= 6; ++n) drawn.push_back({2004000 + n, {n % 10, 3, 7}});
    ASSERT_TRUE(AppendDraws(history(), filnum(), drawn, AppendMode::ReplaceHistory).ok());
    ASSERT_TRUE(writeHistoryText());
    SmallDisk disk(1 << 20);
    QString file = userHistoryTextPath(kUser);
    if (GetParam().linked) {
        ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
        const QString linked = QDir(disk.path()).filePath(QStringLiteral("我的 3D号码.TXT"));
        ASSERT_TRUE(moveFile(file, linked));
        ASSERT_TRUE(QFile::link(linked, file));
        file = linked;
    }
    const QString old = QDateTime::currentDateTime().addDays(-200).toString("yyyyMMdd-HHmmss");
    const QString now = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // The program's: 35 named 200 days back, each with a draw of its own, and a newer one of z.
    for (int n = 2; n <= 36; ++n)
        ASSERT_TRUE(
            saveFile(QDir(replacedCopiesFolder())
                         .filePath(kUser + QStringLiteral(" 替换 %1 第%2份.TXT").arg(old).arg(n)),
                     historyTextBytes({{2098000 + n, {n % 10, 0, 0}}})));
    const QString ownOfZ = put(37, {z});
    // The player's, beside the text: x and y held nowhere else, the history's draws, and those
    // with z (a newer number than the net's file of z).
    const QString beside = QFileInfo(file).absolutePath();
    std::map<QString, QByteArray> players;
    for (const auto& [name, draws] : std::vector<std::pair<QString, std::vector<NewDraw>>>{
             {old + " 第1份", {x}},
             {old, {y}},
             {now + " 第98份", memoryDraws()},
             {now + " 第99份", [&] {
                  std::vector<NewDraw> withZ = memoryDraws();
                  withZ.push_back(z);
                  return withZ;
              }()}}) {
        const QString path = QDir(beside).filePath(kUser + " 替换 " + name + ".TXT");
        players[path] = historyTextBytes(draws);
        ASSERT_TRUE(saveFile(path, players[path]));
    }
    g.ReplacedNet = NetSession{};  // a session that finds them there
    const int count = g.DrawCount;
    const int reader = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(entry());
    ::close(reader);
    ASSERT_TRUE(entry());
    // Beside the text stand the player's files and the text alone: the copy the reader held went.
    QStringList standing = QDir(beside).entryList(QDir::Files | QDir::Hidden | QDir::System);
    standing.removeOne(QFileInfo(file).fileName());
    EXPECT_EQ(standing.size(), players.size()) << standing.join('\n').toStdString();
    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [&] {
        const NetworkFolder refusing(EINVAL);
        if (!entry()) return 1;
        if (g.DrawCount != count + 5) return 2;
        if (parseWholeHistory(readGbkLines(file).value_or(QStringList())).draws != memoryDraws())
            return 3;
        return ui_.messages.empty() ? 0 : 4;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    for (const auto& [path, bytes] : players)
        EXPECT_EQ(fileBytes(path), bytes) << path.toStdString();
    EXPECT_TRUE(QFile::exists(ownOfZ)) << "let go for a draw only a player's file holds";
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ReplacedTidy, APlayersFilesOfTheNetsNameForm,
                         ::testing::Values(PlayersFolder{"BesideAnUnlinkedText", false},
                                           PlayersFolder{"BesideATextLinkedFromAnotherDisk", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The files of the folder an entry or a grid edit keeps are never opened: the tidy's cost does
// not grow with the folder.
TEST_F(ReplacedTidy, NoEntryOrEditReadsTheFilesItKeeps) {
    std::vector<NewDraw> history;
    for (int n = 1; n <= 40; ++n) history.push_back({2005000 + n, {n % 10, 3, 7}});
    ASSERT_TRUE(AppendDraws(this->history(), filnum(), history, AppendMode::ReplaceHistory).ok());
    ASSERT_TRUE(writeHistoryText());
    QSet<QString> net;
    for (int n = 1; n <= 30; ++n) {
        std::vector<NewDraw> own;
        for (int d = 0; d < 50; ++d) own.push_back({2010000 + n * 100 + d, {n % 10, d % 10, 1}});
        net.insert(QFileInfo(put(n, own)).fileName());
    }
    tidyReplacedCopies(kUser, drawKeysOf(memoryDraws()));  // the session has read them all
    ASSERT_EQ(replacedCopies(kUser).size(), 30);

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(
        inotify_add_watch(watch, QFile::encodeName(replacedCopiesFolder()).constData(), IN_OPEN),
        0);
    ASSERT_EQ(entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                              this->history(), filnum())
                  .action,
              EntryResult::Action::Stored);
    ASSERT_TRUE(
        commitGridEdit(this->history(), filnum(), 1, 2, (g.DrawDigits[1][1] + 1) % 10).stored);
    QStringList opened;
    alignas(inotify_event) char events[1 << 16];
    for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && net.contains(QString::fromUtf8(event->name)))
                opened << QString::fromUtf8(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_EQ(replacedCopies(kUser).size(), 31) << "the text before the edit joined them";
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
}

}  // namespace
