// The line rules of the history text, the two parsers, the line format and the rewrite of
// the user's history text.
#include <QDate>

#include "history/keeping/taken_aside.h"
#include "history_fixture.h"
#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/shown_name.h"
#include "support/full_disk.h"
#include "support/history_fixture.h"
#include "support/network_folder.h"

namespace {

struct LineCase {
    const char* line;
    int32_t previousIssue;
    std::optional<NewDraw> expected;
};

TEST(HistoryLine, Rules) {
    const LineCase cases[] = {
        {"2002001 123", 0, NewDraw{2002001, {1, 2, 3}}},
        {"2002001 012", 0, NewDraw{2002001, {0, 1, 2}}},
        {"2002001 123  ", 0, NewDraw{2002001, {1, 2, 3}}},  // blanks trimmed
        {"20020015123", 0, NewDraw{2002001, {1, 2, 3}}},    // eighth character not looked at
        {"2002001123", 0, std::nullopt},                    // ten characters: 2002001123 > 999
        {"456", 2002001, NewDraw{2002002, {4, 5, 6}}},      // no issue: previous + 1
        {" 456 ", 7, NewDraw{8, {4, 5, 6}}},
        {"000", 0, NewDraw{1, {0, 0, 0}}},
        {"", 0, std::nullopt},
        {"7", 0, std::nullopt},  // a number, but not three digits
        {"+12", 0, std::nullopt},
        {"1e2", 0, std::nullopt},
        {"1000", 0, std::nullopt},
        {"abc", 0, std::nullopt},
        {"2002001 1234", 0, std::nullopt},
        {"2002001 12", 0, std::nullopt},
        {"2002001 ４５６", 0, std::nullopt},  // full-width digits are no digits
        {"200200a 123", 0, std::nullopt},     // no issue line; whole line fails
        {"+002001 123", 0, std::nullopt},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(parseHistoryLine(QString::fromUtf8(c.line), c.previousIssue), c.expected)
            << '"' << c.line << '"';
    }
}

TEST(HistoryLine, AppendFilterComparesTheLeadingNumber) {
    EXPECT_TRUE(isAboveIssue(QStringLiteral("2004002 123"), 2004001));
    EXPECT_FALSE(isAboveIssue(QStringLiteral("2004001 123"), 2004001));
    EXPECT_TRUE(isAboveIssue(QStringLiteral("456"), 0));
    EXPECT_FALSE(isAboveIssue(QStringLiteral("000"), 0));
    EXPECT_FALSE(isAboveIssue(QStringLiteral("456"), 2004001));
}

TEST(HistoryText, WholeReadKeepsFileOrderSkipsBadLinesAndStopsAt4096) {
    const QStringList lines{QStringLiteral("2002001 123"), QString(), QStringLiteral("456"),
                            QStringLiteral("2002001 789"), QStringLiteral("1999001 000")};
    const std::vector<NewDraw> expected{
        {2002001, {1, 2, 3}}, {2002002, {4, 5, 6}}, {2002001, {7, 8, 9}}, {1999001, {0, 0, 0}}};
    EXPECT_EQ(parseWholeHistory(lines).draws, expected);
    EXPECT_EQ(parseWholeHistory(lines).beyondLimit, 0);

    // The first 4096 draws are kept; the draw lines after them are counted, bad lines not.
    QStringList many;
    for (int i = 0; i < 4100; ++i)
        many << QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
    many << QStringLiteral("12") << QString();
    const ParsedHistory parsed = parseWholeHistory(many);
    ASSERT_EQ(parsed.draws.size(), 4096u);
    EXPECT_EQ(parsed.draws.front().issue, 1);
    EXPECT_EQ(parsed.draws.back().issue, 4096);
    EXPECT_EQ(parsed.beyondLimit, 4);
}

// An editor that saves as UTF-8 may put its byte-order mark before the first line; the mark
// must not hide the first draw. A text without the mark is GBK.
TEST(HistoryText, ReadKeepsTheFirstDrawBehindAByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    ASSERT_TRUE(saveFile(path,
                         "\xEF\xBB\xBF"
                         "2004001 474\r\n2004002 123\r\n"));
    const std::vector<NewDraw> expected{{2004001, {4, 7, 4}}, {2004002, {1, 2, 3}}};
    EXPECT_EQ(parseWholeHistory(readGbkLines(path).value_or(QStringList())).draws, expected);

    const std::pair<QByteArray, QString> texts[] = {
        {"\xEF\xBB\xBF\xE4\xB8\xAD\n", QStringLiteral("中")},  // UTF-8 behind the mark
        {"\xD6\xD0\r\n", QStringLiteral("中")},                // GBK
    };
    for (const auto& [bytes, line] : texts) {
        ASSERT_TRUE(saveFile(path, bytes));
        EXPECT_EQ(readGbkLines(path), QStringList{line});
    }
}

TEST(HistoryText, AppendReadTakesLinesAboveTheLastIssueInFileOrder) {
    const int32_t n = 2004010;
    auto line = [](int32_t issue, const char* digits) {
        return QStringLiteral("%1 %2").arg(issue).arg(QLatin1String(digits));
    };
    const QStringList lines{line(n - 1, "111"), line(n + 1, "222"), line(n + 3, "333"),
                            line(n + 2, "444"), line(n + 1, "555")};
    const std::vector<NewDraw> expected{
        {n + 1, {2, 2, 2}}, {n + 3, {3, 3, 3}}, {n + 2, {4, 4, 4}}, {n + 1, {5, 5, 5}}};
    EXPECT_EQ(parseAppendedHistory(lines, n, 4096).draws, expected);
    // Free slots: the lines above the last issue that find none are counted, not taken.
    const ParsedHistory two = parseAppendedHistory(lines, n, 2);
    EXPECT_EQ(two.draws, std::vector<NewDraw>(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(two.beyondLimit, 2);
    const ParsedHistory full = parseAppendedHistory(lines, n, 0);  // 4096 draws held
    EXPECT_TRUE(full.draws.empty());
    EXPECT_EQ(full.beyondLimit, 4);

    // Lines without issue numbers into an empty history: 000 is skipped, the rest numbered on.
    const QStringList plain{QStringLiteral("000"), QStringLiteral("123"), QStringLiteral("456")};
    const std::vector<NewDraw> numbered{{1, {1, 2, 3}}, {2, {4, 5, 6}}};
    EXPECT_EQ(parseAppendedHistory(plain, 0, 4096).draws, numbered);
    EXPECT_TRUE(parseAppendedHistory(plain, 2004001, 4096).draws.empty());
}

TEST(HistoryText, LineFormat) {
    EXPECT_EQ(historyTextLine(2002001, {1, 2, 3}), QStringLiteral("2002001 123"));
    EXPECT_EQ(historyTextLine(123, {0, 1, 2}), QStringLiteral("0000123 012"));
    EXPECT_EQ(historyTextLine(0, {4, 5, 6}), QStringLiteral("456"));
    EXPECT_EQ(historyTextLine(12345678, {7, 8, 9}), QStringLiteral("12345678 789"));
}

TEST(HistoryText, NamesBesideTheChosenFile) {
    EXPECT_EQ(backupCopyPath(QStringLiteral("/d/a.txt"), QStringLiteral("U")),
              QStringLiteral("/d/a.txt By U.TXT"));
    EXPECT_EQ(datedHistoryTextPath(QStringLiteral("/d"), QStringLiteral("U"), QDate(2024, 3, 7)),
              QStringLiteral("/d/U 2024-03-07日前 3D号码 .TXT"));
    const QString question =
        renameQuestion(QStringLiteral("U"), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)));
    EXPECT_EQ(withoutNameMarks(question),
              QStringLiteral("读取的历史号码将保存为名为: U 3D号码.TXT 的文本文件,U 3D号码.TXT"
                             "的文本已经存在,将要U 3D号码.TXT改名为:U 3D号码 2024-03-0709:05:01"
                             "再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?"
                             "U 3D号码.TXT的历史号码文本吗?"));
}

using WrittenHistoryText = HistoryFixture;

TEST_F(WrittenHistoryText, WritesGbkLinesWithCrLf) {
    g.DrawCount = 3;
    g.DrawDigits[1] = {2002001, 1, 2, 3};
    g.DrawDigits[2] = {123, 0, 1, 2};
    g.DrawDigits[3] = {0, 4, 5, 6};
    ASSERT_TRUE(writeHistoryText());
    const QString path = userHistoryTextPath(kUser);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/数字历史号码/张三 3D号码.TXT")));
    EXPECT_EQ(fileBytes(path), QByteArray("2002001 123\r\n0000123 012\r\n456\r\n"));

    // Reading it back gives the issue-less draw the issue before it plus 1.
    const auto back = parseWholeHistory(*readGbkLines(path)).draws;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2], (NewDraw{124, {4, 5, 6}}));
}

TEST_F(WrittenHistoryText, MissingFolderWritesNothing) {
    ASSERT_TRUE(QDir(programPath(kDigitHistoryFolder)).removeRecursively());
    g.DrawCount = 1;
    g.DrawDigits[1] = {1, 1, 2, 3};
    EXPECT_FALSE(writeHistoryText());
    EXPECT_FALSE(QFileInfo::exists(programPath(kDigitHistoryFolder)));
    EXPECT_TRUE(ui_.messages.empty());
}

// A change's text goes beside the user's text inside the transaction and replaces it only
// once the change has committed; a staged text left over marks the text out of line.
class HistoryTextChangeTest : public HistoryFixture {
  protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        text = userHistoryTextPath(kUser);
        staged = stagedHistoryTextPath(kUser);
        g.DrawCount = 2;
        g.DrawDigits[1] = {2002001, 1, 2, 3};
        g.DrawDigits[2] = {2002002, 4, 5, 6};
        ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
    }
    void TearDown() override {
        setSaveFaultHook({});
        HistoryFixture::TearDown();
    }
    QString text, staged;
    const QByteArray oldText = "2002001 123\r\n";
    const QByteArray newText = "2002001 123\r\n2002002 456\r\n";
};

TEST_F(HistoryTextChangeTest, TheTextChangesOnlyWhenPlacedAfterTheCommit) {
    {
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        EXPECT_EQ(fileBytes(text), oldText);
        EXPECT_EQ(fileBytes(staged), newText);
    }  // not placed: the change rolled back
    EXPECT_EQ(fileBytes(text), oldText);
    EXPECT_FALSE(QFileInfo::exists(staged));
    {
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        change.place();
    }
    EXPECT_EQ(fileBytes(text), newText);
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_TRUE(ui_.messages.empty());
}

// The text the change replaces is judged as it stands at the rename: a line added by hand and
// saved after the change judged the text (an editor saving during the commit) is kept with a box,
// whether the editor saved the file anew or in place.
TEST_F(HistoryTextChangeTest, ATextSavedDuringTheChangeIsJudgedAgainAtTheRename) {
    const QString added = QStringLiteral("2030001 999");
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "saved in place" : "saved anew");
        ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
        ui_.messages.clear();
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        const QByteArray edited = oldText + toGbk(added + QStringLiteral("\r\n"));
        if (inPlace) {
            QFile file(text);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
            ASSERT_EQ(file.write(edited.mid(oldText.size())), edited.size() - oldText.size());
        } else {
            ASSERT_TRUE(saveFile(text, edited));
        }
        change.place();
        EXPECT_EQ(fileBytes(text), newText);
        QStringList kept;
        const QDir folder(programPath(kDigitHistoryFolder));
        for (const QString& name : folder.entryList({kUser + QStringLiteral(" 保留 *.TXT")})) {
            kept += *readGbkLines(folder.filePath(name));
            ASSERT_TRUE(QFile::remove(folder.filePath(name)));
        }
        EXPECT_TRUE(kept.contains(added));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_TRUE(
            ui_.messages[0].text.contains(QStringLiteral("1 期历史号码是现在的历史号码中没有的")))
            << ui_.messages[0].text.toStdString();
    }
}

// A rename refused once is tried again; refused twice, the user is told and the staged text
// stays for the next opening of the history, which puts it in place.
TEST_F(HistoryTextChangeTest, ARefusedPlacingIsRepaired) {
    for (const int refusals : {1, 2}) {
        SCOPED_TRACE(refusals);
        ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
        ui_.messages.clear();
        int left = refusals;
        setSaveFaultHook([&](const QString& path, SaveStep step) {
            return path == text && step == SaveStep::Rename && left-- > 0;
        });
        {
            HistoryTextChange change;
            change.stage(history(), g.DrawDigits, g.DrawCount);
            change.place();
        }
        setSaveFaultHook({});
        if (refusals == 1) {
            EXPECT_EQ(fileBytes(text), newText);
            EXPECT_TRUE(ui_.messages.empty());
            continue;
        }
        EXPECT_EQ(fileBytes(text), oldText);
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_TRUE(ui_.messages[0].text.startsWith(QStringLiteral("历史号码已保存")));
        bringHistoryTextInLine();
        EXPECT_EQ(fileBytes(text), newText);
        EXPECT_FALSE(QFileInfo::exists(staged));
    }
}

// On a real full disk whose file system takes neither the rename's flag nor hard links, the text
// taken cannot go back (that needs a copy) and waits taken aside: the box says where. Once there
// is room, the next opening puts the new text in place.
TEST_F(HistoryTextChangeTest, ATextAFullDiskKeepsTakenAsideIsNamed) {
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    ASSERT_TRUE(QDir(programPath(kDigitHistoryFolder)).removeRecursively());
    ASSERT_TRUE(QFile::link(disk.path(), programPath(kDigitHistoryFolder)));
    ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
    const NetworkFolder refusing(RefusedPlacing::NoReplaceFlagAndLinks);
    {
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        ASSERT_TRUE(disk.fill());
        change.place();
    }
    EXPECT_FALSE(QFileInfo::exists(text));
    EXPECT_EQ(fileBytes(takenPathOf(text)), oldText);
    ASSERT_EQ(ui_.messages.size(), 1u);
    const QString told = ui_.messages[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("原来的历史号码文本留在 %1。").arg(takenPathOf(text))))
        << told.toStdString();
    disk.makeRoom();
    bringHistoryTextInLine();
    EXPECT_EQ(fileBytes(text), newText);
    EXPECT_FALSE(QFileInfo::exists(takenPathOf(text)));
    EXPECT_EQ(ui_.messages.size(), 1u) << ui_.lastMessage().toStdString();
}

// A text that cannot be kept aside is never overwritten: the user is told why and where the
// new text waits, and promised nothing a later opening could not do.
TEST_F(HistoryTextChangeTest, ATextThatCannotBeKeptStaysAndIsToldSo) {
    ASSERT_TRUE(writeGbkLines(text, {"2002001 123", "2002002 4x6"}));  // edited by hand
    const QByteArray edited = fileBytes(text);
    setSaveFaultHook([](const QString& path, SaveStep step) {
        return step == SaveStep::Rename && path.contains(QStringLiteral(" 保留 "));
    });
    {
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        change.place();
    }
    EXPECT_EQ(fileBytes(text), edited);
    EXPECT_EQ(fileBytes(staged), newText);
    ASSERT_EQ(ui_.messages.size(), 1u);
    const QString told = ui_.messages[0].text;
    EXPECT_TRUE(told.contains("未能另存为")) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(staged))) << told.toStdString();
    EXPECT_FALSE(told.contains("下次打开")) << told.toStdString();
}

// Within the session, the next change puts a text whose rename was refused in place first,
// even when that change itself rolls back.
TEST_F(HistoryTextChangeTest, TheNextChangePlacesARefusedTextFirst) {
    setSaveFaultHook([&](const QString& path, SaveStep step) {
        return path == text && step == SaveStep::Rename;
    });
    {
        HistoryTextChange change;
        change.stage(history(), g.DrawDigits, g.DrawCount);
        change.place();
    }
    setSaveFaultHook({});
    ASSERT_EQ(fileBytes(text), oldText);
    g.DrawCount = 1;
    {
        HistoryTextChange rolledBack;
        rolledBack.stage(history(), g.DrawDigits, g.DrawCount);
        EXPECT_EQ(fileBytes(text), newText);
    }
    EXPECT_EQ(fileBytes(text), newText);
    EXPECT_FALSE(QFileInfo::exists(staged));
}

// A staged text left over is settled against the history as loaded: one that holds it was
// committed and goes in place; any other belongs to a change that never committed, and the
// user's text (edited by hand, or kept after a clear) stays as it is.
TEST_F(HistoryTextChangeTest, ALeftOverStagedTextGoesInPlaceOnlyWhenItHoldsTheHistory) {
    const struct {
        const char* label;
        QStringList staged;
        QByteArray textAfter;
    } cases[] = {
        {"committed", {"2002001 123", "2002002 456"}, newText},
        {"never committed", {"2002001 123", "2002002 456", "2002003 789"}, oldText},
        {"empty", {}, oldText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
        ASSERT_TRUE(writeGbkLines(staged, c.staged));
        bringHistoryTextInLine();
        EXPECT_EQ(fileBytes(text), c.textAfter);
        EXPECT_FALSE(QFileInfo::exists(staged));
    }
    // Nothing left over: the text the user edited stays.
    bringHistoryTextInLine();
    EXPECT_EQ(fileBytes(text), oldText);
}

// A folder where the staged text goes stops the change, and the user is told of that folder.
TEST_F(HistoryTextChangeTest, AFolderInTheStagedTextsPlaceIsNamed) {
    ASSERT_TRUE(QDir().mkpath(staged));
    HistoryTextChange change;
    try {
        change.stage(history(), g.DrawDigits, g.DrawCount);
        ADD_FAILURE() << "staged over a folder";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(staged)))
            << error.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(staged).isDir());
    bringHistoryTextInLine();
    EXPECT_TRUE(QFileInfo(staged).isDir());
    EXPECT_EQ(fileBytes(text), oldText);
}

// A link in the staged text's place is no text of ours: it is removed as a link, at the next
// opening or change, and neither the file it points to nor the user's text changes.
TEST_F(HistoryTextChangeTest, ALinkInTheStagedTextsPlaceIsRemovedNeverFollowed) {
    const QString elsewhere = dir_.filePath(QStringLiteral("elsewhere.txt"));
    ASSERT_TRUE(
        writeGbkLines(elsewhere, {QStringLiteral("2002001 123"), QStringLiteral("2002002 456")}));
    for (const QString& target : {text, elsewhere}) {
        SCOPED_TRACE(target.toStdString());
        for (const bool atOpening : {true, false}) {
            SCOPED_TRACE(atOpening ? "opening" : "change");
            ASSERT_TRUE(writeGbkLines(text, {QStringLiteral("2002001 123")}));
            ASSERT_TRUE(QFile::link(target, staged));
            if (atOpening) {
                bringHistoryTextInLine();
            } else {
                HistoryTextChange rolledBack;
                rolledBack.stage(history(), g.DrawDigits, g.DrawCount);
            }
            EXPECT_FALSE(QFileInfo(staged).isSymLink());
            EXPECT_FALSE(QFileInfo(text).isSymLink());
            EXPECT_EQ(fileBytes(text), oldText);
            EXPECT_EQ(fileBytes(elsewhere), newText);
            QFile::remove(staged);
        }
    }
}

}  // namespace
