// The whole read, the append read and the edit command, on files in a temporary program
// folder (a read renames the chosen file, so every test works on its own copies).
#include <QDirIterator>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

#include "common/numbers.h"
#include "history/draws_copies.h"
#include "history/history_text_record.h"
#include "history/kept_notices.h"
#include "history_fixture.h"
#include "storage/settings_store.h"
#include "support/read_only_path.h"

namespace {

class HistoryRead : public HistoryFixture {
  protected:
    QString historyTextIn(const QString& folder) {
        return QDir(programPath(folder)).filePath(historyTextName(kUser));
    }
    // A small history read whole from lines, leaving the file renamed in 3D历史号码.
    void readWhole(const QStringList& lines) {
        const QString path = writeText(k3dHistoryFolder + QStringLiteral("/small.txt"), lines);
        ASSERT_TRUE(read(ReadKind::Whole, path));
        QFile::remove(historyTextIn(k3dHistoryFolder));
    }
    // The draws the user can find: those the history holds and those of every file of the
    // history folders that a box named, as history text lines.
    QSet<QString> drawsFound() {
        QSet<QString> found;
        for (const NewDraw& draw : storedDraws()) found << historyTextLine(draw.issue, draw.digits);
        for (const QString& folder : {kDigitHistoryFolder, k3dHistoryFolder}) {
            QDirIterator files(programPath(folder), QDir::Files);
            while (files.hasNext()) {
                const QString file = files.next();
                const bool named = std::ranges::any_of(
                    ui_.messages, [&file](const auto& shown) { return shown.text.contains(file); });
                if (!named) continue;
                for (const NewDraw& draw : parseWholeHistory(*readGbkLines(file)).draws)
                    found << historyTextLine(draw.issue, draw.digits);
            }
        }
        return found;
    }
    // The files "<user> 保留 ….TXT" in a history folder.
    QStringList keptFiles(const QString& folder) {
        QStringList kept;
        for (const QString& name :
             QDir(programPath(folder)).entryList({kUser + QStringLiteral(" 保留 *.TXT")}))
            kept << QDir(programPath(folder)).filePath(name);
        return kept;
    }
};

TEST_F(HistoryRead, WholeReadOfTheFixtureStoresEveryDrawAndLeavesBackupAndRename) {
    const QString chosen = copyFixture(k3dHistoryFolder);
    const QByteArray original = fileBytes(chosen);
    const auto view = read(ReadKind::Whole, chosen);
    ASSERT_TRUE(view);

    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, QStringLiteral("读入历史"));
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Question);
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(fileBytes(chosen + QStringLiteral(" By 张三.TXT")), original);
    EXPECT_EQ(fileBytes(historyTextIn(k3dHistoryFolder)), original);

    EXPECT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 4096);
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 4096);
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 4096);
    EXPECT_EQ(storedDraws(), memoryDraws());
    EXPECT_EQ(g.Params.ParamZnumY[1], 0);  // a whole read starts every omission at 0
    EXPECT_EQ(g.Params.ParamYlZfnum[1], 0);
    EXPECT_FALSE(g.HistoryGridBuilt);

    EXPECT_EQ(view->prompt,
              QStringLiteral("在右输入%1 期历史号码:").arg(g.DrawDigits[4096][0] + 1));
    EXPECT_TRUE(view->historyCommandsEnabled);
    EXPECT_FALSE(view->barsBlank);
    EXPECT_EQ(view->gridRows, 4097);
    for (int d = 0; d <= 9; ++d) {
        const auto stored = gailvRow(d);
        for (int p = 1; p <= 3; ++p) {
            EXPECT_DOUBLE_EQ(stored[p - 1], g.DigitHitCount[p][d] * 100.0 / 4096);
            EXPECT_EQ(view->percentLabels[p][d], generalNumber(stored[p - 1]));
        }
    }

    // Reading the renamed file again (it already carries the history text's name) replaces
    // the history instead of adding to it.
    ASSERT_TRUE(read(ReadKind::Whole, historyTextIn(k3dHistoryFolder)));
    EXPECT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 4096);
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 4096);
}

TEST_F(HistoryRead, WholeReadKeepsDuplicatesFallingIssuesAndNumbersLinesWithoutIssue) {
    readWhole({QStringLiteral("2002001 123"), QString(), QStringLiteral("456"),
               QStringLiteral("2002001 789"), QStringLiteral("1999001 000"), QStringLiteral("12")});
    const std::vector<NewDraw> expected{
        {2002001, {1, 2, 3}}, {2002002, {4, 5, 6}}, {2002001, {7, 8, 9}}, {1999001, {0, 0, 0}}};
    EXPECT_EQ(storedDraws(), expected);
    EXPECT_EQ(memoryDraws(), expected);
}

// A full history of the game runs to about 7,500 draws: the fixture's 4096 and 3404 more.
// The history keeps at most 4096; the lines left out are told, never dropped unsaid.
TEST_F(HistoryRead, DrawLinesBeyond4096AreTold) {
    const QStringList fixture = *readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    QStringList longHistory = fixture;
    for (int i = 1; i <= 3404; ++i)
        longHistory
            << QStringLiteral("%1 %2").arg(2016000 + i).arg(i % 1000, 3, 10, QLatin1Char('0'));
    const int32_t issue4096 = fixture.last().left(7).toInt();
    auto readLines = [&](ReadKind kind, const QStringList& lines) {
        const QString path = writeText(k3dHistoryFolder + QStringLiteral("/long.txt"), lines);
        ui_.messages.clear();
        EXPECT_TRUE(read(kind, path));
        QFile::remove(historyTextIn(k3dHistoryFolder));
    };
    auto expectToldOf = [&](int lines) {
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, then the notice
        EXPECT_EQ(ui_.messages[1].text, linesBeyondLimitText(lines));
        EXPECT_TRUE(ui_.messages[1].text.contains(QStringLiteral("3404 行")));
        EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Warning);
        EXPECT_EQ(g.DrawCount, 4096);
        EXPECT_EQ(g.DrawDigits[4096][0], issue4096);  // the oldest 4096 draws are kept
        EXPECT_EQ(rows(history(), QStringLiteral("fig")), 4096);
    };

    readLines(ReadKind::Whole, longHistory);
    expectToldOf(3404);
    readLines(ReadKind::Append, longHistory);  // a full history takes none of them
    expectToldOf(3404);

    readLines(ReadKind::Whole, fixture.mid(0, 4090));
    // Nothing left out, nothing of the limit told (the backup of the long file, which alone
    // holds its newer draws, is kept aside and named).
    for (const auto& shown : ui_.messages)
        EXPECT_FALSE(shown.text.contains("没有读入")) << shown.text.toStdString();
    readLines(ReadKind::Append, longHistory);  // room for six of the 3410 newer lines
    expectToldOf(3404);
    EXPECT_EQ(storedDraws(), memoryDraws());
}

TEST_F(HistoryRead, UnreadableFileLeavesTheHistoryIntact) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const auto figBefore = tableRows(QStringLiteral("fig"));
    const auto ylqsBefore = tableRows(QStringLiteral("Ylqs"));
    const auto gailvBefore = tableRows(QStringLiteral("Gailv"));
    const auto omissionBefore = g.CurrentOmission;

    // The chosen file vanished before it could be read: nothing to rename, nothing to read.
    const auto view =
        read(ReadKind::Whole, programPath(k3dHistoryFolder + QStringLiteral("/gone.txt")));
    EXPECT_FALSE(view);
    EXPECT_EQ(ui_.messages.back().title, QStringLiteral("输入错误"));
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Critical);
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_EQ(g.CurrentOmission, omissionBefore);
    EXPECT_EQ(tableRows(QStringLiteral("fig")), figBefore);
    EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqsBefore);
    EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailvBefore);
}

TEST_F(HistoryRead, WholeReadOfAFileWithoutADrawChangesNothing) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QString ownText =
        writeText(kDigitHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
                  {QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QByteArray ownBefore = fileBytes(ownText);
    const auto figBefore = tableRows(QStringLiteral("fig"));
    const auto ylqsBefore = tableRows(QStringLiteral("Ylqs"));
    const auto gailvBefore = tableRows(QStringLiteral("Gailv"));
    const int copyBefore = rows(*filnum(), QStringLiteral("fig"));
    const auto omissionBefore = g.CurrentOmission;
    const auto digitsBefore = memoryDraws();

    const QList<QStringList> files = {
        {},                                  // empty
        {QString(), QStringLiteral("   ")},  // blank lines only
        {QStringLiteral("Dear user,"), QStringLiteral("2004003 12x"), QStringLiteral("1000")},
    };
    for (const QStringList& lines : files) {
        SCOPED_TRACE(lines.join('|').toStdString());
        const QString chosen = writeText(k3dHistoryFolder + QStringLiteral("/wrong.txt"), lines);
        const QByteArray chosenBefore = fileBytes(chosen);
        ui_.messages.clear();
        EXPECT_FALSE(read(ReadKind::Whole, chosen));
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, then what happened
        EXPECT_EQ(ui_.messages[1].text,
                  QStringLiteral("所选文件中没有可读入的历史号码，历史数据没有改变。"));
        EXPECT_EQ(ui_.messages[1].title, defaultTitle());

        EXPECT_EQ(fileBytes(chosen), chosenBefore);  // neither renamed nor backed up
        EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral(" By 张三.TXT")));
        EXPECT_FALSE(QFileInfo::exists(historyTextIn(k3dHistoryFolder)));
        EXPECT_EQ(fileBytes(ownText), ownBefore);
        EXPECT_EQ(g.DrawCount, 2);
        EXPECT_EQ(memoryDraws(), digitsBefore);
        EXPECT_EQ(g.CurrentOmission, omissionBefore);
        EXPECT_EQ(tableRows(QStringLiteral("fig")), figBefore);
        EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqsBefore);
        EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailvBefore);
        EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), copyBefore);
    }
}

TEST_F(HistoryRead, CancelAndWrongNamesChangeNothing) {
    const QString chosen =
        writeText(k3dHistoryFolder + QStringLiteral("/a.dat"), {QStringLiteral("123")});
    ui_.messageAnswers.push_back(MsgResult::Cancel);
    EXPECT_FALSE(chooseHistoryText(ReadKind::Whole));
    EXPECT_TRUE(ui_.fileTitles.isEmpty());  // no dialog after Cancel

    ui_.messageAnswers.push_back(MsgResult::Ok);  // dialog cancelled
    EXPECT_FALSE(chooseHistoryText(ReadKind::Whole));
    EXPECT_EQ(ui_.fileTitles, QStringList{QStringLiteral("打开")});

    EXPECT_FALSE(read(ReadKind::Whole, chosen));  // not a "txt" name
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral(" By 张三.TXT")));
    EXPECT_EQ(g.DrawCount, 0);

    // Capitals pass.
    const QString upper =
        writeText(k3dHistoryFolder + QStringLiteral("/B.TXT"), {QStringLiteral("123")});
    EXPECT_TRUE(read(ReadKind::Whole, upper));
    EXPECT_EQ(g.DrawCount, 1);
}

TEST_F(HistoryRead, ExistingHistoryTextRaisesTheRenameQuestion) {
    const QString older = writeText(k3dHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
                                    {QStringLiteral("2001001 999")});
    const QString chosen =
        writeText(k3dHistoryFolder + QStringLiteral("/new.txt"), {QStringLiteral("2004001 123")});
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
    const QString dated = datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date());
    writeText(k3dHistoryFolder + QStringLiteral("/") + QFileInfo(dated).fileName(),
              {QStringLiteral("x")});

    // Cancel: nothing read, the older text stays.
    ui_.messageAnswers = {MsgResult::Cancel};
    EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
    EXPECT_EQ(ui_.messages.back().markedText, renameQuestion(kUser, now));
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::None);
    EXPECT_EQ(fileBytes(older), QByteArray("2001001 999\r\n"));
    EXPECT_TRUE(QFileInfo::exists(chosen));

    // OK: the older text takes the dated name, and the user is told which; still nothing read.
    // The file there holds a line that is no draw, so it stays and a numbered name is taken.
    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_FALSE(read(ReadKind::Whole, chosen, now));
    EXPECT_FALSE(QFileInfo::exists(older));
    EXPECT_EQ(fileBytes(dated), QByteArray("x\r\n"));
    const QString numbered =
        datedHistoryTextPath(programPath(k3dHistoryFolder), kUser, now.date(), 2);
    EXPECT_EQ(fileBytes(numbered), QByteArray("2001001 999\r\n"));
    EXPECT_EQ(ui_.lastMessage(),
              "原来的历史号码文本已改名为 " + numbered + "，请再次读入历史号码。");
    EXPECT_EQ(g.DrawCount, 0);

    // Choosing the file again now reads it.
    EXPECT_TRUE(read(ReadKind::Whole, chosen));
    EXPECT_EQ(storedDraws(), (std::vector<NewDraw>{{2004001, {1, 2, 3}}}));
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
                                         "，请再次读入历史号码。");
        EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Information);
        for (int number = 1; number <= 3; ++number) QFile::remove(dated(number));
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
        const QString told = "原来的历史号码文本已改名为 " + dated + "，请再次读入历史号码。";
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

// The backup "F By <user>.TXT" a read overwrites may hold a draw no other file holds (an older
// F edited by hand): it is kept first and named. Where it cannot be kept, it stays whole and
// the read makes no backup.
TEST_F(HistoryRead, AnOlderBackupHoldingADrawNoFileHoldsIsKept) {
    const QByteArray olderBackup("2004001 123\r\n2004008 888\r\n");
    const struct {
        const char* label;
        ReadKind kind;
        bool keepingRefused;
    } cases[] = {
        {"whole read", ReadKind::Whole, false},
        {"append read", ReadKind::Append, false},
        {"its keeping refused", ReadKind::Whole, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
        const QString chosen = writeText(
            k3dHistoryFolder + "/h.txt",
            {QStringLiteral("2004001 123"), QStringLiteral("2004002 456"), "2004003 789"});
        const QByteArray chosenBytes = fileBytes(chosen);
        const QString backup = backupCopyPath(chosen, kUser);
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(olderBackup);
        file.close();
        if (test.keepingRefused)
            setSaveFaultHook([](const QString& path, SaveStep step) {
                return step == SaveStep::Rename && path.contains(QStringLiteral(" 保留 "));
            });
        ui_.messages.clear();

        ASSERT_TRUE(read(test.kind, chosen));
        setSaveFaultHook({});
        EXPECT_EQ(g.DrawCount, 3);
        const QStringList kept = keptFiles(k3dHistoryFolder);
        if (test.keepingRefused) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(fileBytes(backup), olderBackup);
            EXPECT_EQ(ui_.messages.size(), 1u);  // only the read's question
        } else {
            // With the history's draws and the chosen file's: one read brings all back.
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(fileBytes(kept[0]),
                      "2004001 123\r\n2004002 456\r\n2004003 789\r\n2004008 888\r\n");
            EXPECT_EQ(fileBytes(backup), chosenBytes);
            ASSERT_EQ(ui_.messages.size(), 2u);
            EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Warning);
            EXPECT_TRUE(ui_.messages[1].text.contains(kept[0]));
            EXPECT_TRUE(ui_.messages[1].text.contains("中有 1 期历史号码是现在的历史号码中没有的"));
        }
        for (const QString& file : kept) QFile::remove(file);
        QFile::remove(backup);
        QFile::remove(historyTextIn(k3dHistoryFolder));
    }
}

// Ordinary reads replace their own backups without a word: the same file read again, a download
// grown since (with a heading that is no draw), a file tidied by hand after another was read,
// and the program's own history text read back after it grew.
TEST_F(HistoryRead, OrdinaryReadsReplaceTheirOwnBackupsQuietly) {
    const QString heading = QStringLiteral("3D历史开奖号码");
    const QString a = "2004001 123", b = "2004002 456", c = "2004003 789", d = "2004004 000";
    const QString dl = k3dHistoryFolder + "/dl.txt", tidied = k3dHistoryFolder + "/t.txt";
    const QString own = kDigitHistoryFolder + "/" + historyTextName(kUser);
    const struct {
        const char* label;
        QString file;
        ReadKind kind;
        QStringList lines;  // the file as it is when none
    } reads[] = {
        {"a download", dl, ReadKind::Whole, {heading, a, b}},
        {"the same download again", dl, ReadKind::Whole, {heading, a, b}},
        {"the download grown", dl, ReadKind::Append, {heading, a, b, c}},
        {"the download grown again", dl, ReadKind::Append, {heading, a, b, c, d}},
        {"a file with trailing blanks", tidied, ReadKind::Whole, {a + "  ", b + "  "}},
        {"another file", k3dHistoryFolder + "/other.txt", ReadKind::Whole, {"2003001 111"}},
        {"the blanks tidied away", tidied, ReadKind::Whole, {a, b, c}},
        {"the own text", own, ReadKind::Whole, {a, b}},
        {"more appended", k3dHistoryFolder + "/more.txt", ReadKind::Append, {c}},
        {"the own text grown", own, ReadKind::Whole, {}},
    };
    for (const auto& test : reads) {
        SCOPED_TRACE(test.label);
        QFile::remove(historyTextIn(k3dHistoryFolder));
        const QString path =
            test.lines.isEmpty() ? programPath(test.file) : writeText(test.file, test.lines);
        const QByteArray bytes = fileBytes(path);
        ui_.messages.clear();
        ASSERT_TRUE(read(test.kind, path));
        EXPECT_EQ(ui_.messages.size(), 1u) << ui_.lastMessage().toStdString();
        EXPECT_EQ(fileBytes(backupCopyPath(path, kUser)), bytes);
    }
    EXPECT_EQ(fileBytes(programPath(own)),
              QByteArray("2004001 123\r\n2004002 456\r\n2004003 789\r\n"));
    EXPECT_TRUE(keptFiles(k3dHistoryFolder).isEmpty());
    EXPECT_TRUE(keptFiles(kDigitHistoryFolder).isEmpty());
}

TEST_F(HistoryRead, ReadingTheUsersOwnHistoryText) {
    const QString own =
        writeText(kDigitHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
                  {QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    ASSERT_TRUE(read(ReadKind::Whole, own));
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral(" By 张三.TXT")));
    EXPECT_EQ(ui_.messages.size(), 1u);  // only the read's question, no rename question
}

TEST_F(HistoryRead, AppendReadContinuesTheHistory) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456"),
               QStringLiteral("2004003 789")});
    const QString more = writeText(
        kDigitHistoryFolder + QStringLiteral("/more.txt"),
        {QStringLiteral("2004002 000"), QStringLiteral("2004005 555"), QStringLiteral("789"),
         QStringLiteral("2004004 444"), QStringLiteral("2004005 111")});
    const auto view = read(ReadKind::Append, more);
    ASSERT_TRUE(view);
    ASSERT_GE(ui_.messages.size(), 2u);
    EXPECT_TRUE(ui_.messages[ui_.messages.size() - 2].text.startsWith(
        QStringLiteral("确实要读入追加历史号码吗？")));
    // The file became the user's history text; the lines the history does not hold (2004002
    // 000 below the last issue, and 789 read as 2004006) are kept before the history's own
    // text replaces it.
    EXPECT_TRUE(ui_.messages.back().text.contains("中有 2 期历史号码是现在的历史号码中没有的"))
        << ui_.messages.back().text.toStdString();
    const std::vector<NewDraw> expected{{2004001, {1, 2, 3}}, {2004002, {4, 5, 6}},
                                        {2004003, {7, 8, 9}}, {2004005, {5, 5, 5}},
                                        {2004004, {4, 4, 4}}, {2004005, {1, 1, 1}}};
    EXPECT_EQ(storedDraws(), expected);
    EXPECT_EQ(view->prompt, QStringLiteral("在右输入2004006 期历史号码:"));
    const auto fig = tableRows(QStringLiteral("fig"));
    const auto ylqs = tableRows(QStringLiteral("Ylqs"));

    // The omission continued: the same six draws read whole give the same rows.
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456"),
               QStringLiteral("2004003 789"), QStringLiteral("2004005 555"),
               QStringLiteral("2004004 444"), QStringLiteral("2004005 111")});
    EXPECT_EQ(tableRows(QStringLiteral("fig")), fig);
    EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqs);
}

TEST_F(HistoryRead, AppendReadNumbersLinesWithoutIssueAfterTheLastHeld) {
    readWhole({QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("333")});
    const QString more =
        writeText(kDigitHistoryFolder + QStringLiteral("/more.txt"),
                  {QStringLiteral("002"), QStringLiteral("444"), QStringLiteral("555")});
    ASSERT_TRUE(read(ReadKind::Append, more));
    const std::vector<NewDraw> expected{
        {1, {1, 1, 1}}, {2, {2, 2, 2}}, {3, {3, 3, 3}}, {4, {4, 4, 4}}, {5, {5, 5, 5}}};
    EXPECT_EQ(storedDraws(), expected);
}

TEST_F(HistoryRead, EditOpensTheHistoryTextOrOffersTheRead) {
    // No history text yet: the notice, then the question; OK asks for the whole read.
    ui_.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    EXPECT_EQ(editHistoryText(), EditOutcome::ReadRequested);
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].title, QStringLiteral("编辑历史"));
    EXPECT_TRUE(ui_.messages[0].text.contains(userHistoryTextPath(kUser)));
    EXPECT_EQ(ui_.messages[1].title, QStringLiteral("编辑出错！"));
    EXPECT_EQ(ui_.messages[1].buttons, MsgButtons::OkCancel);
    ui_.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    EXPECT_EQ(editHistoryText(), EditOutcome::Cancelled);
    EXPECT_TRUE(ui_.openedUrls.empty());

    writeText(kDigitHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
              {QStringLiteral("123")});
    ui_.messageAnswers = {MsgResult::Ok};
    EXPECT_EQ(editHistoryText(), EditOutcome::Opened);
    ASSERT_EQ(ui_.openedUrls.size(), 1u);
    EXPECT_EQ(ui_.openedUrls[0], QUrl::fromLocalFile(userHistoryTextPath(kUser)));
    EXPECT_EQ(g.DrawCount, 0);

    // No program for a text file: the user is told where it is.
    ui_.messages.clear();
    ui_.openUrlAnswers = {false};
    EXPECT_EQ(editHistoryText(), EditOutcome::NotOpened);
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].title, QStringLiteral("编辑历史"));
    EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(ui_.messages[1].text.endsWith("\n" + userHistoryTextPath(kUser)));
}

}  // namespace
