// Reading combination texts: start columns in characters on GBK text, short lines, the
// 16-bit limit, and the command from the file dialog to the text window.
#include "workbench/text_import.h"

#include <QDialog>

#include "storage/gbk_text.h"
#include "workbench/workbench_open.h"
#include "workbench_fixture.h"

namespace {

using Digits = std::vector<std::array<int, 3>>;

// Columns count from 1. From there the first three digits are taken and separators skipped: "1.
// 369" gives 1, 3, 6 from column 1 and 3, 6, 9 from column 4. A line with fewer than three digits
// is dropped without stopping the others.
TEST(ParseCombinationLines, StartColumnsAndSkippedLines) {
    struct Case {
        QStringList lines;
        int column;
        Digits expected;
    };
    const std::vector<Case> cases = {
        {{"123", "4 5 6", "78"}, 1, {{1, 2, 3}, {4, 5, 6}}},
        {{"1. 369", "2. 258"}, 1, {{1, 3, 6}, {2, 2, 5}}},
        {{"1. 369", "2. 258"}, 4, {{3, 6, 9}, {2, 5, 8}}},
        {{"12", "1-2", "", "1234567"}, 1, {{1, 2, 3}}},
        // Columns count characters: the Chinese prefix is three characters, not six bytes.
        {{"第一注369", "第二注 2,5,8"}, 4, {{3, 6, 9}, {2, 5, 8}}},
        {{"第一注369"}, 5, {}},      // "69" is too short from column 5
        {{"１２３", "abc"}, 1, {}},  // only the digits 0 to 9 count
        {{"369"}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        const ParsedCombinations parsed = parseCombinationLines(c.lines, c.column);
        EXPECT_EQ(parsed.digits, c.expected);
        EXPECT_FALSE(parsed.truncated);
    }
}

TEST(ParseCombinationLines, StopsAtThe16BitLimit) {
    // Two lines over the limit must be cut and flagged, while exactly the limit, checked last,
    // must not be flagged.
    const QStringList lines(kMaxImportedCombinations + 2, QStringLiteral("123"));
    const ParsedCombinations parsed = parseCombinationLines(lines, 1);
    EXPECT_EQ(int(parsed.digits.size()), kMaxImportedCombinations);
    EXPECT_TRUE(parsed.truncated);
    EXPECT_FALSE(parseCombinationLines(QStringList(kMaxImportedCombinations, "123"), 1).truncated);
}

// Surrounding spaces and a plus sign are accepted. Zero, negatives, fractions, text and a number
// too large for an int all give no value.
TEST(StartColumnNumber, WholeNumbersFromOne) {
    const std::vector<std::pair<QString, std::optional<int>>> cases = {
        {"1", 1},    {" 4 ", 4},  {"+2", 2}, {"0", {}},          {"-1", {}},
        {"1.5", {}}, {"abc", {}}, {"", {}},  {"99999999999", {}}};
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(startColumnNumber(answer), expected) << answer.toStdString();
}

class ImportCommand : public WorkbenchTest {
  protected:
    // Always writes to the same path, so a later call replaces the earlier text. The upper-case
    // extension also checks that ".TXT" is accepted.
    QString writeText(const QStringList& lines) {
        const QString path = dir.filePath("bets.TXT");
        EXPECT_TRUE(writeGbkLines(path, lines));
        return path;
    }

    // Queues one answer for each of the two prompts; a column of nullopt means that the prompt was
    // cancelled.
    void answer(const QString& path, std::optional<QString> column) {
        ui.fileAnswers.push_back(path);
        ui.inputAnswers.push_back(column);
    }
};

TEST_F(ImportCommand, ReadsTheFileIntoZuheReadAndOpensTheTextWindow) {
    // Column 4 is the colon after the three-character prefix, so the number inside the prefix is
    // not read as a digit; from column 1 the first line would give 1, 3, 6. The third line has no
    // digits and is dropped.
    answer(writeText({"第1注：3 6 9", "第2注：2-5-8", "备注"}), "4");
    // Stays -1 if the window never opens, which differs from the 0 of a wrong title.
    int shownRows = -1;
    ui.onModal = [&](QDialog& window) {
        shownRows = window.windowTitle().contains("合计：2注") ? 2 : 0;
        return 0;
    };
    importCombinationText();
    EXPECT_EQ(ui.modalsShown, QStringList{"GAganRead"});
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(digitsOf("zuheRead"), QStringList({"1:369", "2:258"}));
    EXPECT_EQ(ui.inputs.at(0).title, "读取设置");
    EXPECT_EQ(ui.inputs.at(0).defaultText, "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuheRead WHERE unslt = 0 AND fig4 IS NULL").toInt(),
              2);
}

TEST_F(ImportCommand, WaysOutChangeNothing) {
    // Imports one row first. Each case below must leave exactly this "1:111" in place, so an
    // import that wrongly went through would show as 1:123.
    answer(writeText({"111"}), "1");
    importCombinationText();
    const QString path = writeText({"123", "456"});
    struct Case {
        const char* name;
        QString file;
        std::optional<QString> column;
        bool opens;
        int messages;
    };
    // From column 3 the lines "123" and "456" keep one digit each, so nothing is usable, yet the
    // window still opens on the previous table.
    const std::vector<Case> cases = {
        {"file dialog cancelled", "", std::nullopt, false, 0},
        {"not a text file", dir.filePath("bets.csv"), "1", false, 0},
        {"start column cancelled", path, std::nullopt, false, 0},
        {"empty start column", path, QString(), false, 0},
        {"start column 0", path, "0", false, 0},
        {"start column not whole", path, "1.5", false, 0},
        {"file cannot be read", dir.filePath("missing.txt"), "1", false, 1},
        {"no usable line keeps the previous table", path, "3", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.modalsShown.clear();
        ui.messages.clear();
        // Assigned and not appended, because a case that stops early leaves its column answer
        // unused and the next case would take it.
        ui.fileAnswers = {c.file};
        ui.inputAnswers = {c.column};
        importCombinationText();
        EXPECT_EQ(ui.modalsShown.size(), c.opens ? 1 : 0);
        EXPECT_EQ(int(ui.messages.size()), c.messages);
        EXPECT_EQ(digitsOf("zuheRead"), QStringList{"1:111"});
    }
}

// Five lines too many: the table ends at the limit, a single message names it, and the window
// still opens.
TEST_F(ImportCommand, ATooLongFileIsCutAtTheLimitAndSaysSo) {
    answer(writeText(QStringList(kMaxImportedCombinations + 5, "321")), "1");
    importCombinationText();
    EXPECT_EQ(db().scalar("SELECT MAX(idx) FROM zuheRead").toInt(), kMaxImportedCombinations);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().contains("32767"));
    EXPECT_EQ(ui.modalsShown, QStringList{"GAganRead"});
}

}  // namespace
