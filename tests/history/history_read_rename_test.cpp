// The rename question an older history text raises: the dated name it takes and what lies
// there already, the boxes that tell of a move made or refused and their notice at the next
// start, no draw of an older text lost; and the record of the last whole read's file following
// that file when it is moved.
#include <QSet>
#include <memory>
#include <optional>

#include "history/history_delete.h"
#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "history_read_fixture.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"
#include "support/box_rules.h"
#include "support/read_only_path.h"

namespace history_read_tests {
namespace {

// What the box after a move says of the older text "2001001 999", whose draw the history lacks
// once the file chosen is read.
const QString kOlderDrawStaysApart = QStringLiteral(
    "再次读入后，改名后的文本中有 1 期历史号码（第 2001001 期）不在历史号码中，这 1 期只保存在"
    "改名后的文本中，请保留这个文本。");

TEST_F(HistoryRead, ExistingHistoryTextRaisesTheRenameQuestion) {
    const QString older = writeText(k3dHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
                                    {QStringLiteral("2001001 999")});
    const QString chosen =
        writeText(k3dHistoryFolder + QStringLiteral("/new.txt"), {QStringLiteral("2004001 123")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString dated = datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date());
    writeText(k3dHistoryFolder + QStringLiteral("/") + QFileInfo(dated).fileName(),
              {QStringLiteral("x")});

    // Cancel, or the box closed unanswered as the program ends: nothing read, the older text
    // stays, and nothing is told after the read's question and the rename question.
    for (const MsgResult declined : {MsgResult::Cancel, MsgResult::Unanswered}) {
        SCOPED_TRACE(declined == MsgResult::Cancel ? "cancelled" : "unanswered");
        ui_.messages.clear();
        ui_.messageAnswers = {declined};
        EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
        ASSERT_EQ(ui_.messages.size(), 2u);
        EXPECT_EQ(ui_.messages.back().markedText, renameQuestion(kUser, now));
        EXPECT_EQ(ui_.messages.back().icon, MsgIcon::None);
        EXPECT_EQ(fileBytes(older), QByteArray("2001001 999\r\n"));
        EXPECT_EQ(fileBytes(dated), QByteArray("x\r\n"));
        EXPECT_TRUE(QFileInfo::exists(chosen));
    }

    // OK: the older text takes the dated name, and the user is told which; still nothing read.
    // The file there holds a line that is no draw, so it stays and a numbered name is taken.
    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_EQ(fileBytes(dated), QByteArray("x\r\n"));
    const QString numbered =
        datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date(), 2);
    EXPECT_EQ(fileBytes(numbered), QByteArray("2001001 999\r\n"));
    // The older text's draw is in no file the read takes: the box says where it stays.
    EXPECT_EQ(ui_.lastMessage(), "原来的历史号码文本已改名为 " + numbered +
                                     "，请再次读入历史号码。" + kOlderDrawStaysApart);
    EXPECT_EQ(g.DrawCount, 0);

    // Choosing the file again now reads it.
    EXPECT_TRUE(read(ReadKind::Whole, chosen));
    EXPECT_EQ(storedDraws(), (std::vector<NewDraw>{{2004001, {1, 2, 3}}}));
}

// A history text an editor saves at the very moment a whole read puts the file it reads in that
// place (moved there, or a kept file's copy) is never overwritten: the read raises the rename
// question about it, as about one that stood there before, and reads nothing.
TEST_F(HistoryRead, AHistoryTextSavedAsTheReadPutsItsFileThereIsNeverOverwritten) {
    const QString text = userHistoryTextPath(kUser);
    for (const bool keptInPlace : {false, true}) {
        SCOPED_TRACE(keptInPlace ? "a kept file's copy" : "the file chosen moved");
        QFile::remove(text);
        const QString chosen = writeText(
            kDigitHistoryFolder + (keptInPlace ? QStringLiteral("/") + kUser +
                                                     QStringLiteral(" 保留 20240101-120000.TXT")
                                               : QStringLiteral("/new.txt")),
            {QStringLiteral("2004001 123")});
        bool saved = false;
        setSaveFaultHook([&](const QString& path, SaveStep step) {
            if (path == text && step == SaveStep::Rename && !saved) {
                saved = true;
                writeGbkLines(text, {QStringLiteral("2099001 555")});
            }
            return false;
        });
        ui_.messageAnswers = {MsgResult::Cancel};  // to the rename question
        EXPECT_FALSE(read(ReadKind::Whole, chosen));
        setSaveFaultHook({});
        EXPECT_TRUE(saved);
        EXPECT_EQ(fileBytes(text), QByteArray("2099001 555\r\n"));
        EXPECT_TRUE(ui_.lastMessage().contains(QStringLiteral("确实要改名吗")))
            << ui_.lastMessage().toStdString();
        EXPECT_EQ(fileBytes(chosen), QByteArray("2004001 123\r\n"));
        EXPECT_EQ(g.DrawCount, 0);
    }
}

// What lies at the day's dated names when the rename question is answered OK: the first whose
// file the history absorbs gives way, a numbered one too; any other (and a link) stays, and the
// older text takes the first free name. The box after the move names the file made.
TEST_F(HistoryRead, TheRenameQuestionReplacesOnlyADatedTextTheHistoryAbsorbs) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString folder = programPath(k3dHistoryFolder);
    const auto dated = [&](int number) {
        return datedHistoryTextPath(folder, kUser, now.date(), number);
    };
    const QString held = QStringLiteral("2004001 123"), lacking = QStringLiteral("2004009 999");
    const struct {
        const char* label;
        QStringList atDated;          // lines of a file at the dated name; none when empty
        QStringList atNumbered;       // the same at the first numbered name
        bool linkAtNumbered = false;  // a dangling link at the first numbered name
        int madeNumber;
    } cases[] = {
        {"no file there", {}, {}, false, 1},
        {"draws the history holds", {held}, {}, false, 1},
        {"a draw added by hand", {held, lacking}, {}, false, 2},
        {"a numbered text the history absorbs", {lacking}, {held}, false, 2},
        {"a numbered text with a draw added by hand", {lacking}, {held, "2004008 888"}, false, 3},
        {"the next name a link", {lacking}, {}, true, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const QString older = writeText(k3dHistoryFolder + "/" + historyTextName(kUser),
                                        {QStringLiteral("2001001 999")});
        const QString chosen = writeText(k3dHistoryFolder + "/new.txt", {"2004003 789"});
        if (!test.atDated.isEmpty()) {
            ASSERT_TRUE(writeGbkLines(dated(1), test.atDated));
        }
        if (!test.atNumbered.isEmpty()) {
            ASSERT_TRUE(writeGbkLines(dated(2), test.atNumbered));
        }
        if (test.linkAtNumbered) {
            ASSERT_TRUE(QFile::link(folder + "/gone.txt", dated(2)));
        }
        QByteArray before[4];
        for (int number = 1; number <= 3; ++number) before[number] = fileBytes(dated(number));

        ui_.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
        const QByteArray moved("2001001 999\r\n");
        EXPECT_FALSE(QFileInfo::exists(older));
        for (int number = 1; number <= 3; ++number)
            EXPECT_EQ(fileBytes(dated(number)), number == test.madeNumber ? moved : before[number])
                << number;
        EXPECT_EQ(QFileInfo(dated(2)).isSymLink(), test.linkAtNumbered);
        EXPECT_EQ(ui_.lastMessage(), "原来的历史号码文本已改名为 " + dated(test.madeNumber) +
                                         "，请再次读入历史号码。" + kOlderDrawStaysApart);
        EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);
        for (int number = 1; number <= 3; ++number) QFile::remove(dated(number));
    }
}

// A dated text whose draws the history does not hold every one of stays, even where they went on
// a sign (a draw the user removed since): the box of the move that made it may have told the user
// to keep it. The move takes the next name.
TEST_F(HistoryRead, ADatedTextAbsorbedOnlyOnASignStays) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    ASSERT_TRUE(deleteLastDraw(history(), filnum()));
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString folder = programPath(k3dHistoryFolder);
    const QString dated = datedHistoryTextPath(folder, kUser, now.date());
    ASSERT_TRUE(writeGbkLines(dated, {"2004001 123", "2004002 456"}));
    writeText(k3dHistoryFolder + "/" + historyTextName(kUser), {QStringLiteral("2001001 999")});
    const QString chosen = writeText(k3dHistoryFolder + "/new.txt", {"2004003 789"});
    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
    EXPECT_EQ(fileBytes(dated), QByteArray("2004001 123\r\n2004002 456\r\n"));
    const QString numbered = datedHistoryTextPath(folder, kUser, now.date(), 2);
    EXPECT_EQ(fileBytes(numbered), QByteArray("2001001 999\r\n"));
    EXPECT_TRUE(ui_.lastMessage().startsWith("原来的历史号码文本已改名为 " + numbered))
        << ui_.lastMessage().toStdString();
}

// The player undoes a whole read by reading whole, that same day, the dated text its rename
// question made: the history text the undo moves aside takes the next dated name, never the file
// being read, whether the read is whole or an append; the box says so, and reading the dated text
// again, as it says, brings its draws back.
TEST_F(HistoryRead, AReadOfTheDayIsDatedTextNeverMovesTheHistoryTextOntoIt) {
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString folder = programPath(kDigitHistoryFolder);
    const auto dated = [&](int number) {
        return datedHistoryTextPath(folder, kUser, now.date(), number);
    };
    const QStringList older{"2004001 123", "2004002 456", "2004003 789"};
    const QStringList newer{"2005001 111", "2005002 222", "2005003 333"};
    for (const ReadKind undo : {ReadKind::Whole, ReadKind::Append}) {
        SCOPED_TRACE(undo == ReadKind::Whole ? "undone by a whole read" : "by an append read");
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        readWhole(older.mid(0, 2));
        // An append read beside the history text writes it: a text the program wrote.
        ASSERT_TRUE(
            read(ReadKind::Append, writeText(kDigitHistoryFolder + "/a.txt", older.mid(2)), now));
        const QString text = writeText(kDigitHistoryFolder + "/x.txt", newer);
        ui_.messageAnswers = {MsgResult::Ok};
        ASSERT_FALSE(read(ReadKind::Whole, text, now));  // the history text moved aside
        const QByteArray movedAside = fileBytes(dated(1));
        ASSERT_EQ(movedAside, gbkTextBytes(older));
        ASSERT_TRUE(read(ReadKind::Whole, text, now));
        ASSERT_EQ(memoryDraws(), parseWholeHistory(newer).draws);

        ui_.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(read(undo, dated(1), now));
        EXPECT_EQ(fileBytes(dated(1)), movedAside);
        EXPECT_TRUE(ui_.lastMessage().startsWith("原来的历史号码文本已改名为 " + dated(2)))
            << ui_.lastMessage().toStdString();
        ASSERT_TRUE(read(ReadKind::Whole, dated(1), now));
        EXPECT_EQ(memoryDraws(), parseWholeHistory(older).draws);
    }
}

// The same day, the player leaves the read that moved the history text aside, types on (the
// history text written anew) and reads the dated text the move made. Every draw of it is in the
// history, which would free its name for the next move but that it is the file being read: the
// history text the read moves aside takes the next name, and the dated text is read as told.
TEST_F(HistoryRead, ADatedTextTheHistoryHoldsIsNeverMovedOntoWhileItIsRead) {
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString folder = programPath(kDigitHistoryFolder);
    const auto dated = [&](int number) {
        return datedHistoryTextPath(folder, kUser, now.date(), number);
    };
    const QStringList older{"2004001 123", "2004002 456"};
    for (const ReadKind kind : {ReadKind::Whole, ReadKind::Append}) {
        SCOPED_TRACE(kind == ReadKind::Whole ? "read whole" : "read by append");
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        readWhole(older.mid(0, 1));
        ASSERT_TRUE(
            read(ReadKind::Append, writeText(kDigitHistoryFolder + "/a.txt", older.mid(1)), now));
        ui_.messageAnswers = {MsgResult::Ok};
        ASSERT_FALSE(
            read(ReadKind::Whole, writeText(kDigitHistoryFolder + "/x.txt", {"2005001 111"}), now));
        const QByteArray movedAside = fileBytes(dated(1));
        ASSERT_EQ(movedAside, gbkTextBytes(older));
        ASSERT_TRUE(read(ReadKind::Append,
                         writeText(kDigitHistoryFolder + "/b.txt", {"2004003 789"}), now));
        ASSERT_TRUE(QFileInfo::exists(userHistoryTextPath(kUser)));

        ui_.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(read(kind, dated(1), now));
        EXPECT_EQ(fileBytes(dated(1)), movedAside);
        EXPECT_TRUE(ui_.lastMessage().startsWith("原来的历史号码文本已改名为 " + dated(2)))
            << ui_.lastMessage().toStdString();
        ASSERT_TRUE(read(ReadKind::Whole, dated(1), now));
        EXPECT_EQ(memoryDraws(), parseWholeHistory(older).draws);
    }
}

// The box after a move says the draws the moved text holds that the history will lack once the
// read is made again are in it alone only where no other file of the user's holds them: a
// replaced copy holding them all is named, a kept file holding some leaves the others counted,
// and another user's kept file is no file of the reader's. The file read is a replaced copy,
// which moves the reader's history text, never a file of the net.
TEST_F(HistoryRead, TheMovedTextIsSaidToHoldDrawsAloneOnlyWhereItDoes) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString net = kDigitHistoryFolder + "/已替换/";
    ASSERT_TRUE(QDir(programDir()).mkpath(net));
    const QString chosen =
        writeText(net + kUser + " 替换 20240101-000000.TXT", {"2004001 123", "2004003 789"});
    const QString replaced = programPath(net + kUser + " 替换 20240102-000000.TXT");
    const QString kept =
        programPath(kDigitHistoryFolder + "/" + kUser + " 保留 20240102-000000.TXT");
    const QString othersKept =
        programPath(kDigitHistoryFolder + "/新用户1 保留 20240102-000000.TXT");
    const QString a = "2004008 888", b = "2004009 999";
    const QString lacking =
        "再次读入后，改名后的文本中有 2 期历史号码（第 2004008 期至第 2004009 期）不在历史号码中，";
    const struct {
        const char* label;
        QString holder;  // none where empty
        QStringList held;
        QString told;
    } cases[] = {
        {"no other file", {}, {}, "这 2 期只保存在改名后的文本中，请保留这个文本。"},
        {"another user's kept file",
         othersKept,
         {a, b},
         "这 2 期只保存在改名后的文本中，请保留这个文本。"},
        {"a replaced copy holding both",
         replaced,
         {b, a},
         "这 2 期保存在改名后的文本中，也保存在 " + replaced + " 中，请保留这个文本。"},
        {"a kept file holding one",
         kept,
         {"2004001 123", b},
         "这 2 期保存在改名后的文本中，其中 1 期只保存在这个文本中，请保留这个文本。"},
    };
    const QString dated = datedHistoryTextPath(programPath(kDigitHistoryFolder), kUser, now.date());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        writeText(kDigitHistoryFolder + "/" + historyTextName(kUser), {"2004001 123", a, b});
        if (!test.holder.isEmpty()) {
            ASSERT_TRUE(writeGbkLines(test.holder, test.held));
        }
        ui_.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
        EXPECT_EQ(ui_.lastMessage(), "原来的历史号码文本已改名为 " + dated +
                                         "，请再次读入历史号码。" + lacking + test.told);
        EXPECT_TRUE(boxRuleBreachesOnScreens({ui_.messages.back().markedText}).isEmpty());
        QFile::remove(dated);
        if (!test.holder.isEmpty()) QFile::remove(test.holder);
    }
}

// The moved text gives an issue other digits than the file about to be read: the box names both
// digit sets, as the history will hold that issue once the read is made again, and the text's
// other draws the history lacks by their issues.
TEST_F(HistoryRead, TheMovedTextNamesTheDigitsOfAnIssueTheReadGivesOtherDigits) {
    readWhole({QStringLiteral("2004001 123")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString chosen =
        writeText(kDigitHistoryFolder + "/chosen.txt", {"2004001 123", "2004002 999"});
    const QString dated = datedHistoryTextPath(programPath(kDigitHistoryFolder), kUser, now.date());
    const QString clash =
        "其中有 1 期的号码与读入后的历史号码不同（第 2004002 期读入后的历史号码为 999，该文本中为 "
        "888）";
    const struct {
        const char* label;
        QStringList text;
        QString told;
    } cases[] = {
        {"an issue the read gives other digits",
         {"2004001 123", "2004002 888"},
         "再次读入后，改名后的文本中有 1 期历史号码不在历史号码中，" + clash +
             "，这 1 期只保存在改名后的文本中，请保留这个文本。"},
        {"and a draw after the read's last",
         {"2004001 123", "2004002 888", "2004003 789"},
         "再次读入后，改名后的文本中有 2 期历史号码不在历史号码中，" + clash +
             "，其余 1 期（第 2004003 期）的期号是读入后的历史号码中没有的，这 2 期只保存在改名后"
             "的文本中，请保留这个文本。"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        writeText(kDigitHistoryFolder + "/" + historyTextName(kUser), test.text);
        ui_.messageAnswers = {MsgResult::Ok};
        EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
        const QString moved =
            "原来的历史号码文本已改名为 " + dated + "，请再次读入历史号码。" + test.told;
        EXPECT_EQ(ui_.lastMessage().toStdString(), moved.toStdString());
        EXPECT_EQ(
            boxRuleBreachesOnScreens({ui_.messages.back().markedText}).join('\n').toStdString(),
            "");
        QFile::remove(dated);
    }
}

// Two append reads from the history text's own folder, each answered OK on the same day, with a
// draw added by hand to the first dated text in between: one change later, every draw the user
// had is in the history or in a file a box named.
TEST_F(HistoryRead, RenameQuestionsOfOneDayLoseNoDrawOfTheOlderTexts) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const auto appendRead = [&](const QString& name, const QString& line) {
        const QString path = writeText(kDigitHistoryFolder + "/" + name, {line});
        ui_.messageAnswers = {MsgResult::Ok};
        return read(ReadKind::Append, path, now).has_value();
    };
    ASSERT_TRUE(appendRead("a.txt", "2004003 789"));   // the history text is written beside it
    ASSERT_FALSE(appendRead("b.txt", "2004004 000"));  // moved aside to the dated name
    const QString dated = datedHistoryTextPath(programPath(kDigitHistoryFolder), kUser, now.date());
    ASSERT_TRUE(writeGbkLines(dated, *readGbkLines(dated) << QStringLiteral("2004009 999")));
    ASSERT_TRUE(appendRead("b.txt", "2004004 000"));
    ASSERT_FALSE(appendRead("c.txt", "2004005 111"));  // moved aside again, the same day
    ASSERT_TRUE(appendRead("c.txt", "2004005 111"));
    // More questions that day move each older text to the numbered name the last one took: the
    // history holds its draws.
    for (int issue = 6; issue <= 8; ++issue) {
        const QString name = QStringLiteral("%1.txt").arg(issue);
        const QString line = QStringLiteral("200400%1 %1%1%1").arg(issue);
        ASSERT_FALSE(appendRead(name, line));
        ASSERT_TRUE(appendRead(name, line));
    }
    EXPECT_EQ(QDir(programPath(kDigitHistoryFolder)).entryList({kUser + " *日前*"}).size(), 2);

    const QSet<QString> found = drawsFound();
    for (const char* draw :
         {"2004001 123", "2004002 456", "2004003 789", "2004004 000", "2004005 111", "2004009 999"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(draw))) << draw;
}

// The last whole read's file, moved aside by the rename question, is still the file a rebuild
// finds the read's draws in; a move of any other file leaves the record alone.
TEST_F(HistoryRead, TheRecordFollowsTheReadFileTheRenameQuestionMoves) {
    const QString first = writeText(k3dHistoryFolder + "/first.txt",
                                    {QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    ASSERT_TRUE(read(ReadKind::Whole, first));
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString second = writeText(k3dHistoryFolder + "/second.txt", {"2004003 789"});
    ui_.messageAnswers = {MsgResult::Ok};
    ASSERT_FALSE(read(ReadKind::Whole, second, now));

    const QString dated = datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date());
    const std::optional<DrawsCopy> readFile = readFileCopy(kUser, filnum());
    ASSERT_TRUE(readFile);
    EXPECT_EQ(readFile->path, dated);
    EXPECT_EQ(readFile->draws.size(), 2u);

    followMovedFile(kUser, second, second + ".moved");
    ASSERT_TRUE(readFileCopy(kUser, filnum()));
    EXPECT_EQ(readFileCopy(kUser, filnum())->path, dated);
}

// A whole read from a folder that took no rename reads the chosen file itself; a later read
// that renames that file takes the record along.
TEST_F(HistoryRead, TheRecordFollowsTheReadFileALaterReadRenames) {
    const QString chosen =
        writeText(k3dHistoryFolder + "/first.txt",
                  {QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    {
        const ReadOnlyPath readOnly(programPath(k3dHistoryFolder));
        ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();
        ASSERT_TRUE(read(ReadKind::Whole, chosen));
    }
    ASSERT_TRUE(readFileCopy(kUser, filnum()));
    EXPECT_EQ(readFileCopy(kUser, filnum())->path, chosen);

    ASSERT_TRUE(read(ReadKind::Append, chosen));  // nothing above the last issue held
    const std::optional<DrawsCopy> readFile = readFileCopy(kUser, filnum());
    ASSERT_TRUE(readFile);
    EXPECT_EQ(readFile->path, historyTextIn(k3dHistoryFolder));
    EXPECT_EQ(g.DrawCount, 2);
}

// A folder that takes no rename: the user is told why the older text stayed, and nothing moved.
TEST_F(HistoryRead, ARenameRefusedAtTheQuestionIsToldWithItsReason) {
    const QString older =
        writeText(k3dHistoryFolder + "/" + historyTextName(kUser), {QStringLiteral("2001001 999")});
    const QString chosen = writeText(k3dHistoryFolder + "/new.txt", {"2004001 123"});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const ReadOnlyPath readOnly(programPath(k3dHistoryFolder));
    ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();

    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
    ASSERT_EQ(ui_.messages.size(), 3u);  // the read's question, the rename question, the reason
    EXPECT_EQ(ui_.messages[2].text,
              "历史号码文本 " + older + " 未能改名为 " +
                  datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date()) +
                  "，历史号码没有读入：\n文件或它所在的文件夹是只读的，无法写入。");
    EXPECT_EQ(ui_.messages[2].icon, MsgIcon::Warning);
    EXPECT_EQ(fileBytes(older), QByteArray("2001001 999\r\n"));
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(g.DrawCount, 0);
}

// A folder at the name the read puts its file at is no text to rename: the read asks no rename
// question, reads nothing, and its box says what stands there and what to do; the folder stays as
// it is. Once the player moved it, the same read reads. So for a file read where it lies and for
// one kept in place, whose copy goes where the history text stands.
TEST_F(HistoryRead, AFolderAtTheTextsNameIsToldAsAFolderAndReadsNothing) {
    const struct {
        const char* label;
        QString chosen;  // relative to the program folder
        QString target;  // where the read puts its file
    } cases[] = {
        {"a file read where it lies", k3dHistoryFolder + "/new.txt",
         programPath(k3dHistoryFolder) + "/" + historyTextName(kUser)},
        {"a file kept in place", kDigitHistoryFolder + "/新用户1 保留 20240101-000000.TXT",
         userHistoryTextPath(kUser)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        ui_.messages.clear();
        const QString chosen = writeText(test.chosen, {QStringLiteral("2004001 123")});
        ASSERT_TRUE(QDir().mkpath(test.target));
        ASSERT_TRUE(writeGbkLines(test.target + "/笔记.TXT", {QStringLiteral("2001001 999")}));
        const std::vector<NewDraw> before = memoryDraws();
        EXPECT_FALSE(read(ReadKind::Whole, chosen));
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, the folder
        EXPECT_EQ(ui_.lastMessage().toStdString(),
                  ("读取的历史号码未能保存为历史号码文本 " + test.target +
                   "，历史号码没有读入：\n一个同名的文件夹占用了这个文件名。请将这个文件夹移到别处"
                   "或改名。")
                      .toStdString());
        EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Warning);
        EXPECT_EQ(
            boxRuleBreachesOnScreens({ui_.messages.back().markedText}).join('\n').toStdString(),
            "");
        EXPECT_EQ(memoryDraws(), before);
        EXPECT_EQ(readGbkLines(test.target + "/笔记.TXT"), QStringList{"2001001 999"});
        EXPECT_EQ(fileBytes(chosen), QByteArray("2004001 123\r\n"));

        ASSERT_TRUE(QDir().rename(test.target, test.target + " 文件夹"));
        EXPECT_TRUE(read(ReadKind::Whole, chosen));
        EXPECT_EQ(memoryDraws(), (std::vector<NewDraw>{{2004001, {1, 2, 3}}}));
        EXPECT_EQ(readGbkLines(test.target), QStringList{"2004001 123"});
        ASSERT_TRUE(QFile::remove(test.target));
    }
}

// Where the history text is a link to a file of the player's elsewhere, a whole read puts its file
// where the link leads, after the rename question moved the file there aside beside it: the link
// stays, and leads to the text read.
TEST_F(HistoryRead, AWholeReadPutsItsFileWhereTheTextsLinkLeads) {
    const QString text = userHistoryTextPath(kUser);
    const QString linked = dir_.filePath(QStringLiteral("同步/我的 3D号码.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(linked).path()));
    ASSERT_TRUE(writeGbkLines(linked, {QStringLiteral("2001001 999")}));
    ASSERT_TRUE(QFile::link(linked, text));
    const QString kept = writeText(kDigitHistoryFolder + "/新用户1 保留 20240101-000000.TXT",
                                   {QStringLiteral("2004001 123")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_FALSE(read(ReadKind::Whole, kept, now));
    EXPECT_EQ(fileBytes(datedHistoryTextPath(QFileInfo(linked).path(), kUser, now.date())),
              QByteArray("2001001 999\r\n"));
    EXPECT_TRUE(read(ReadKind::Whole, kept));
    EXPECT_EQ(QFileInfo(text).symLinkTarget(), linked);
    EXPECT_EQ(fileBytes(linked), QByteArray("2004001 123\r\n"));
    EXPECT_EQ(memoryDraws(), (std::vector<NewDraw>{{2004001, {1, 2, 3}}}));
}

// A whole read of a file kept in place whose copy cannot be made at the history text reads
// nothing and says why: the file itself is never recorded as the reader's read.
TEST_F(HistoryRead, ACopyOfAFileKeptInPlaceRefusedIsToldAndReadsNothing) {
    const QString kept = writeText(kDigitHistoryFolder + "/新用户1 保留 20240101-000000.TXT",
                                   {QStringLiteral("2004001 123")});
    const QString text = userHistoryTextPath(kUser);
    setSaveFaultHook([text](const QString& path, SaveStep step) {
        return step == SaveStep::Rename && path == text;
    });
    EXPECT_FALSE(read(ReadKind::Whole, kept));
    setSaveFaultHook({});
    ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, the reason
    EXPECT_TRUE(ui_.lastMessage().startsWith(kept + " 未能复制为历史号码文本 " + text +
                                             "，历史号码没有读入："))
        << ui_.lastMessage().toStdString();
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Warning);
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_FALSE(QFileInfo::exists(text));
    EXPECT_EQ(fileBytes(kept), QByteArray("2004001 123\r\n"));
    EXPECT_FALSE(readFileCopy(kUser, filnum()));
}

// A move the rename question could not make is never told as made, though a file stands at the
// dated name (the text an earlier question of the day moved aside): not at the refusal, and not
// by the next start, whose notice is forgotten at the refusal or found untrue where it was left.
// A move made whose notice outlived its box is told again.
TEST_F(HistoryRead, OnlyAMoveMadeIsToldAtTheNextStart) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString folder = programPath(k3dHistoryFolder);
    const QString dated = datedHistoryTextPath(folder, kUser, now.date());
    const QString record = textRecordFile(kUser);
    const auto refuse = [&](bool move, bool forget) {
        auto saves = std::make_shared<int>(0);
        setSaveFaultHook([=](const QString& path, SaveStep step) {
            if (step == SaveStep::Rename && path == dated) return move;
            return forget && step == SaveStep::Write && path == record && ++*saves > 1;
        });
    };
    const struct {
        const char* label;
        bool readOnly, moveRefused, forgetRefused;
    } cases[] = {
        {"a read-only folder", true, false, false},
        {"a refused move whose notice could not be forgotten", false, true, true},
        {"a move made whose notice could not be forgotten", false, false, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const QStringList older{QStringLiteral("2001001 999")};
        writeText(k3dHistoryFolder + "/" + historyTextName(kUser), older);
        ASSERT_TRUE(writeGbkLines(dated, {QStringLiteral("2004001 123")}));
        const QString chosen = writeText(k3dHistoryFolder + "/new.txt", {"2004003 789"});
        const bool moved = !test.readOnly && !test.moveRefused;
        {
            std::optional<ReadOnlyPath> readOnly;
            if (test.readOnly) {
                readOnly.emplace(folder);
                ASSERT_TRUE(readOnly->unavailable().isEmpty())
                    << readOnly->unavailable().toStdString();
            }
            refuse(test.moveRefused, test.forgetRefused);
            ui_.messageAnswers = {MsgResult::Ok};
            EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
            setSaveFaultHook({});
        }
        const QString told =
            "原来的历史号码文本已改名为 " + dated + "，请再次读入历史号码。" + kOlderDrawStaysApart;
        EXPECT_EQ(readGbkLines(dated), moved ? older : QStringList{"2004001 123"});
        EXPECT_EQ(ui_.lastMessage() == told, moved) << ui_.lastMessage().toStdString();
        // A refusal forgets the notice of the move at once, where the settings take it.
        EXPECT_EQ(settings().keys(kUser, "KeptNotices").isEmpty(), !test.forgetRefused);
        const QString shown = ui_.messages.back().markedText;
        EXPECT_EQ(leftKeptNotices(kUser), moved ? QStringList{shown} : QStringList());
        forgetShownNotices(kUser, shown);
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(name));
    }
}

}  // namespace
}  // namespace history_read_tests
