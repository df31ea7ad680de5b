// The whole read and the append read, on files in a temporary program folder (a read renames
// the chosen file, so every test works on its own copies): the question, the file chosen, the
// draws stored and the window shown after; and the edit command that opens the history text or
// offers the read.
#include "common/numbers.h"
#include "history/dropped_draws.h"
#include "history_read_fixture.h"
#include "support/box_rules.h"

namespace history_read_tests {
namespace {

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

// A whole read that drops draws of the history says which: by their issues where the new
// history lacks those issues, and, where it holds an issue with other digits, by both digit sets,
// as the grid shows that issue still. Five are named at most. It says how they come back: an
// append read of the file that holds them where they all follow the new last issue (or typing
// them again, where they follow it one by one), else a whole read of that file in place of the
// history.
TEST_F(HistoryRead, TheDropBoxNamesTheDigitsOfAnIssueReadWithOtherDigits) {
    const QString now = "现在的历史号码为 ";
    const QString wholeRead = "可用“历史管理”中的“整体读取历史号码文本”选择这个文本整体读取";
    const struct {
        const char* label;
        QStringList history, file;
        QString told;  // up to the file that holds the dropped draws
        QString wayBack;
    } cases[] = {
        {"issues after the last one read",
         {"2004001 123", "2004002 456", "2004003 789"},
         {"2004001 123"},
         "整体读取后，原来的历史号码中有 2 期（第 2004002 期至第 2004003 期）不在现在的历史号码"
         "中。这 2 期保存在 ",
         "要读回这 2 期，请用“历史管理”中的“追加读取历史号码文本”读取这个文本，或者依次重新输入这 "
         "2 "
         "期的号码。"},
        {"an issue after the last one read, a gap before it",
         {"2004011 123", "2004013 789"},
         {"2004011 123"},
         "整体读取后，原来的历史号码中有 1 期（第 2004013 期）不在现在的历史号码中。这 1 期保存在 ",
         "要读回这 1 期，请用“历史管理”中的“追加读取历史号码文本”读取这个文本。"},
        {"issues the file lacks",
         {"2004001 123", "2004002 456", "2004003 789"},
         {"2004003 789", "2004004 000"},
         "整体读取后，原来的历史号码中有 2 期（第 2004001 期至第 2004002 期）不在现在的历史号码"
         "中。这 2 期保存在 ",
         wholeRead},
        {"an issue the file gives other digits",
         {"2004033 777", "2004034 888"},
         {"2004033 777", "2004034 999"},
         "整体读取后，原来的历史号码中有 1 期不在现在的历史号码中，其中有 1 期的号码与现在的历史"
         "号码不同（第 2004034 期" +
             now + "999，原来为 888）。这 1 期保存在 ",
         wholeRead},
        {"both",
         {"2004031 111", "2004032 222", "2004033 777", "2004034 888"},
         {"2004033 777", "2004034 999", "2004035 555"},
         "整体读取后，原来的历史号码中有 3 期不在现在的历史号码中，其中有 1 期的号码与现在的历史"
         "号码不同（第 2004034 期" +
             now +
             "999，原来为 888），其余 2 期（第 2004031 期至第 "
             "2004032 期）的期号是现在的历史号码中没有的。这 3 期保存在 ",
         wholeRead},
        {"six issues with other digits",
         {"2004001 111", "2004002 222", "2004003 333", "2004004 444", "2004005 555", "2004006 666"},
         {"2004001 000", "2004002 000", "2004003 000", "2004004 000", "2004005 000", "2004006 000"},
         "整体读取后，原来的历史号码中有 6 期不在现在的历史号码中，其中有 6 期的号码与现在的历史"
         "号码不同（第 2004001 期" +
             now + "000，原来为 111；第 2004002 期" + now +
             "000，原来为 "
             "222；第 2004003 期" +
             now + "000，原来为 333；第 2004004 期" + now +
             "000，原来为 444；"
             "第 2004005 期" +
             now + "000，原来为 555；……）。这 6 期保存在 ",
         wholeRead},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        readWhole(test.history);
        // A file of its own: the backup of one read before holds draws no history holds now.
        const QString file = writeText(k3dHistoryFolder + "/" + test.label + ".txt", test.file);
        ui_.messages.clear();
        ASSERT_TRUE(read(ReadKind::Whole, file));
        ASSERT_EQ(ui_.messages.size(), 2u) << ui_.messages[1].text.toStdString();
        EXPECT_TRUE(ui_.lastMessage().startsWith(test.told))
            << ui_.lastMessage().toStdString() << "\n"
            << test.told.toStdString();
        EXPECT_TRUE(ui_.lastMessage().section(" 中。", 1).contains(test.wayBack))
            << ui_.lastMessage().toStdString();
        EXPECT_EQ(
            boxRuleBreachesOnScreens({ui_.messages.back().markedText}).join('\n').toStdString(),
            "");
        QFile::remove(historyTextIn(k3dHistoryFolder));
    }
}

// Where no file can be made to hold the draws a whole read drops (a file stands where the folder
// of replaced copies goes), the box says why and stays stored: it comes again, and goes only
// once it names a file that holds them.
TEST_F(HistoryRead, ADropBoxThatNamesNoFileComesAgainUntilOneHoldsTheDraws) {
    readWhole({"2004001 123", "2004002 456"});
    const QString net = programPath(kDigitHistoryFolder + "/已替换");
    ASSERT_TRUE(QDir(net).removeRecursively());
    writeText(kDigitHistoryFolder + "/已替换", {"not a folder"});
    ui_.messages.clear();
    ASSERT_TRUE(read(ReadKind::Whole, writeText(k3dHistoryFolder + "/short.txt", {"2004001 123"})));
    const QString dropped =
        "整体读取后，原来的历史号码中有 1 期（第 2004002 期）不在现在的历史号码中。这 1 期";
    for (int shown = 1; shown <= 2; ++shown) {
        ASSERT_FALSE(ui_.messages.empty()) << shown;
        EXPECT_TRUE(ui_.lastMessage().startsWith(dropped + "未能另存："))
            << ui_.lastMessage().toStdString();
        ui_.messages.clear();
        tellDroppedDraws(history(), kUser);
    }
    ui_.messages.clear();
    ASSERT_TRUE(QFile::remove(net));
    tellDroppedDraws(history(), kUser);
    ASSERT_EQ(ui_.messages.size(), 1u);
    const QString box = ui_.lastMessage();
    ASSERT_TRUE(box.startsWith(dropped + "保存在 ")) << box.toStdString();
    const std::optional<QStringList> held =
        readGbkLines(box.mid(dropped.size() + 4).section(" 中。", 0, 0));
    EXPECT_TRUE(held && held->contains("2004002 456")) << box.toStdString();
    ui_.messages.clear();
    tellDroppedDraws(history(), kUser);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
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

// A folder at the text's name, or a link there that leads to one or nowhere, is no text a read
// would make: the edit tells what stands there instead of offering the read.
TEST_F(HistoryRead, EditTellsWhatStandsInTheTextsPlace) {
    const QString text = userHistoryTextPath(kUser);
    const QString elsewhere = dir_.filePath(QStringLiteral("别处"));
    const struct {
        const char* label;
        const char* told;
        std::function<void()> make;
    } cases[] = {
        {"a folder", "一个同名的文件夹占用了这个文件名", [&] { ASSERT_TRUE(QDir().mkpath(text)); }},
        {"a link to a folder", "是一个文件夹",
         [&] {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             ASSERT_TRUE(QFile::link(elsewhere, text));
         }},
        {"a link to nowhere", "不存在", [&] { ASSERT_TRUE(QFile::link(elsewhere, text)); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        ui_.messages.clear();
        test.make();
        ui_.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        EXPECT_EQ(editHistoryText(), EditOutcome::NotOpened);
        ASSERT_EQ(ui_.messages.size(), 2u);
        EXPECT_TRUE(ui_.messages[1].text.contains(QString::fromUtf8(test.told)))
            << ui_.messages[1].text.toStdString();
        EXPECT_TRUE(ui_.messages[1].text.contains(text));
        EXPECT_TRUE(ui_.openedUrls.empty());
        QFile::remove(text);
        QDir(text).removeRecursively();
        QDir(elsewhere).removeRecursively();
    }
}

}  // namespace
}  // namespace history_read_tests
