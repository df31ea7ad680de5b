// A box that names a file names one that stands when the box is up and holds what the box says,
// and no read by one user takes another user's draws from that user without a word.
#include "history_rebuild_fixture.h"
#include "storage/gbk_text.h"
#include "support/file_bytes.h"

namespace rebuild_tests {
namespace {

// The box after a whole read that dropped draws: how many, and the file it says holds them.
const QRegularExpression kDropBox(QStringLiteral(
    "原来的历史号码中有 (\\d+) 期(?:（[^）]*）)?不在现在的历史号码中。这 \\d+ 期保存在 (.+) 中。"));

// Each row: the events before a whole read of another file, which drops the history's draws.
// Whatever holds them then, the drop box names a file that stands and holds every one of them,
// the next start names it again where the program ended while the box was up, and the draws are
// still there one change later.
TEST_F(HistoryRebuild, TheDropBoxNamesAFileThatHoldsTheDraws) {
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&)> events;
    } rows[] = {
        {"no other file holds them", [](HistoryRebuild&) {}},
        {"a kept file holds them: a line added by hand, then an entry",
         [](HistoryRebuild& t) {
             ASSERT_TRUE(writeGbkLines(t.text(), linesOf(t.text()) << "2004009 999"));
             t.enterDraw("555");
             ASSERT_EQ(t.keptTexts().size(), 1) << t.allTold().toStdString();
         }},
        {"a replaced copy holds them: the last draw deleted, another typed",
         [](HistoryRebuild& t) {
             t.deleteLast();
             t.enterDraw("555");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        row.events(*this);
        const QStringList before = heldDraws();
        ui.messages.clear();
        // The program ends while the box is up: the box closes unanswered.
        bool atTheBox = false;
        ui.onMessage = [&](const ScriptedUi::Shown& shown) {
            if (!kDropBox.match(shown.text).hasMatch()) return;
            atTheBox = true;
            ui.messageAnswers.push_front(MsgResult::Unanswered);
        };
        read(ReadKind::Whole, other);
        ui.onMessage = nullptr;
        QStringList dropped;
        for (const QString& line : before)
            if (!heldDraws().contains(line)) dropped << line;
        const QRegularExpressionMatch box = kDropBox.match(allTold());
        ASSERT_TRUE(box.hasMatch()) << allTold().toStdString();
        EXPECT_EQ(box.captured(1).toInt(), dropped.size());
        const QString named = box.captured(2);
        const QStringList held = linesOf(named);
        for (const QString& line : dropped)
            EXPECT_TRUE(held.contains(line)) << line.toStdString() << " in " << named.toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        ASSERT_TRUE(atTheBox);
        leave();
        ui.messages.clear();
        ASSERT_TRUE(enter());
        EXPECT_TRUE(allTold().contains(box.captured(0))) << allTold().toStdString();
        enterDraw("777");
        EXPECT_EQ(lostOf(before, allTold()), QStringList()) << allTold().toStdString();
        TearDown();
    }
}

// Another user reads the user's history text whole, or the user's dated text, after the user
// added a draw to it by hand: the reader takes a copy, and the file stays the user's, as it was.
// The user's next entry finds the draw the history lacks there and keeps it, with a box.
TEST_F(HistoryRebuild, AnotherUsersReadLeavesTheUsersTextWithTheUser) {
    const QString reader = QStringLiteral("丁");
    const QString handAdded = QStringLiteral("2004009 999");
    for (const bool dated : {false, true}) {
        SCOPED_TRACE(dated ? "the dated text" : "the history text");
        startFromBase();
        QString file = text();
        if (dated) {
            file = QDir(programPath(kDigitHistoryFolder))
                       .filePath(kUser + QStringLiteral(" 2024-01-01日前 3D号码 .TXT"));
            ASSERT_TRUE(QFile::copy(text(), file));
        }
        ASSERT_TRUE(writeGbkLines(file, linesOf(file) << handAdded));
        const QByteArray bytes = fileBytes(file);
        leave();

        fillUserFolder(programDir(), reader);
        std::unique_ptr<Frmmain> other = enterUser(reader, ui);
        ASSERT_TRUE(readHistoryText(ReadKind::Whole, file, *g.dbHistory, g.dbFilnum.get()));
        EXPECT_EQ(heldDraws(), linesOf(file));
        EXPECT_EQ(fileBytes(file), bytes);
        EXPECT_EQ(linesOf(userHistoryTextPath(reader)), linesOf(file));
        EXPECT_FALSE(QFileInfo::exists(backupCopyPath(file, reader)));
        other.reset();
        resetProgramState();

        ASSERT_TRUE(enter());
        ui.messages.clear();
        enterDraw("555");
        if (dated) {
            // The dated text stays as the user's kept text: the history text was the history's.
            EXPECT_EQ(fileBytes(file), bytes);
        } else {
            EXPECT_EQ(keptTexts().size(), 1) << allTold().toStdString();
            EXPECT_TRUE(allTold().contains("2004009")) << allTold().toStdString();
        }
        const QString told = allTold() + (dated ? '\n' + file : QString());
        EXPECT_EQ(lostOf({handAdded}, told), QStringList()) << allTold().toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        TearDown();
    }
}

}  // namespace
}  // namespace rebuild_tests
