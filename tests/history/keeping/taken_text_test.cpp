// Take, then judge: the text a change replaces is moved aside before it is judged, so that a save
// of the player's lands in a file of its own whenever it comes (while the change keeps the text,
// while its box is shown) and is kept and told, or stays in the text. Ordinary use stays quiet.
#include "history/keeping/taken_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "history/grid_edit.h"
#include "history/history_fixture.h"
#include "history/keeping/replaced_copies.h"
#include "history/manual_entry.h"
#include "support/history_fixture.h"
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
        setNoReplaceRefused({});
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

    QString text;
    QStringList buffer;  // what the player's editor holds
};

struct Change {
    const char* name;
    void (TakeThenJudge::*run)();
    bool hardLinks;  // on a file system that refuses RENAME_NOREPLACE
};

std::ostream& operator<<(std::ostream& out, const Change& change) {
    return out << change.name << (change.hardLinks ? ", hard links" : "");
}

class SaveDuringAChange : public TakeThenJudge, public ::testing::WithParamInterface<Change> {};

// The player saves a draw added by hand and leaves the editor open; the change keeps that text.
// The editor saves again as the kept file appears (the text away, or not yet judged), and once
// more while the box that names it is up: each saved draw stays in the text or in a kept file a
// box names, whether the file system takes RENAME_NOREPLACE or only hard links.
TEST_P(SaveDuringAChange, IsKeptAndToldOrStaysInTheText) {
    const bool hardLinks = GetParam().hardLinks;
    setNoReplaceRefused([hardLinks](const QString&) { return hardLinks; });
    save(1);
    bool savedAsKept = false, savedInBox = false;
    setFileEventWatcher([&](FileEvent event, const QString& path) {
        if (event != FileEvent::Renamed || !path.contains(QStringLiteral(" 保留 ")) || savedAsKept)
            return;
        savedAsKept = true;
        save(2);
    });
    ui_.onMessage = [&](const ScriptedUi::Shown& box) {
        if (savedInBox || !box.text.contains(QStringLiteral(" 保留 "))) return;
        savedInBox = true;
        save(3);
    };
    (this->*GetParam().run)();
    EXPECT_TRUE(savedAsKept);
    EXPECT_TRUE(savedInBox);
    expectEveryHandDrawHeldAndTold(3);
}

INSTANTIATE_TEST_SUITE_P(
    EveryChangeOfTheText, SaveDuringAChange,
    ::testing::Values(Change{"Entry", &TakeThenJudge::entry, false},
                      Change{"GridEdit", &TakeThenJudge::gridEdit, false},
                      Change{"DeleteLastDraw", &TakeThenJudge::deleteLast, false},
                      Change{"AppendRead", &TakeThenJudge::appendRead, false},
                      Change{"EntryByHardLinks", &TakeThenJudge::entry, true},
                      Change{"GridEditByHardLinks", &TakeThenJudge::gridEdit, true}),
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

TEST_F(TakeThenJudge, OrdinaryUseStaysQuiet) { expectQuietSession(); }

// Where the file system's times are whole seconds, and by hard links where it refuses
// RENAME_NOREPLACE.
TEST_F(TakeThenJudge, OrdinaryUseStaysQuietOnAWholeSecondDisk) {
    const WholeSecondDisk disk(programPath(kDigitHistoryFolder), 8 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    ASSERT_TRUE(writeHistoryText());
    expectQuietSession();
    setNoReplaceRefused([](const QString&) { return true; });
    expectQuietSession();
}

}  // namespace
