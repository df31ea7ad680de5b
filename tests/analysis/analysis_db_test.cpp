// The analysis logic that reads the history database: occurrence counts, omission records,
// the trend series, the value distribution and the parameter list with its workbook.
#include <QFile>
#include <QTemporaryDir>

#include "analysis/digit_grid.h"
#include "analysis/distribution.h"
#include "analysis/parameter_list.h"
#include "analysis/trend_series.h"
#include "analysis/view_params.h"
#include "analysis_fixture.h"

namespace {

using AnalysisDbTest = AnalysisTest;

// 100 draws whose position-1 digit is the draw number mod 10.
std::vector<int> hundredDraws() {
    // Draw 37 gives 7 * 100 + 55 = 755 and draw 100 gives 55, that is 0, 5, 5; positions 2 and 3
    // thus hold a 5 in every draw.
    std::vector<int> digits;
    for (int n = 1; n <= 100; ++n) digits.push_back(n % 10 * 100 + 55);
    return digits;
}

TEST_F(AnalysisDbTest, OccurrencesOverTheDrawsAfterTheBound) {
    store(hundredDraws());
    struct Case {
        int bound;
        int digit0, digit1, position2digit5;
    };
    // Draws 91..100 hold the digits 1..9, 0 once each at position 1.
    for (const Case c : {Case{0, 10, 10, 100}, {90, 1, 1, 10}, {98, 1, 0, 2}, {100, 0, 0, 0}}) {
        // The bound itself is excluded: after 98 only draws 99 and 100 remain, with 9 and 0 at
        // position 1, so digit 0 counts once, digit 1 not at all and the 5 at position 2 twice.
        // Bound 100 leaves no draw.
        const DigitCounts counts = countDigitOccurrences(*g.dbHistory, c.bound);
        EXPECT_EQ(counts[1][0], c.digit0) << c.bound;
        EXPECT_EQ(counts[1][1], c.digit1) << c.bound;
        EXPECT_EQ(counts[2][5], c.position2digit5) << c.bound;
    }
}

TEST_F(AnalysisDbTest, OmissionRecordsByIssueOrDrawNumber) {
    store(std::vector<int>{123, 456, 123});
    const auto last = lastOmissionRecord(*g.dbHistory);
    ASSERT_TRUE(last);
    // A digit in the latest draw has omission 0. The 4 was last seen one draw earlier, so it has
    // 1, and the 9 never came, so it has the full 3 draws.
    EXPECT_EQ((*last)[1][1], 0);
    EXPECT_EQ((*last)[1][4], 1);
    EXPECT_EQ((*last)[1][9], 3);

    // Issue 2004002 is the second draw, 456: the record stands as it was then, with 4 just drawn
    // and 1 missing for one draw.
    const auto byIssue = omissionRecordFor(*g.dbHistory, 2004002, 3);
    ASSERT_TRUE(byIssue);
    EXPECT_EQ((*byIssue)[1][1], 1);
    EXPECT_EQ((*byIssue)[1][4], 0);
    // The same argument may be a draw number: 1 means the first draw, 123, where 1 is fresh and 4
    // has been missing once.
    const auto byNumber = omissionRecordFor(*g.dbHistory, 1, 3);
    ASSERT_TRUE(byNumber);
    EXPECT_EQ((*byNumber)[1][4], 1);
    EXPECT_EQ((*byNumber)[1][1], 0);
    // Three draws are stored, so neither number 4 nor issue 2005001 names one.
    EXPECT_FALSE(omissionRecordFor(*g.dbHistory, 4, 3));
    EXPECT_FALSE(omissionRecordFor(*g.dbHistory, 2005001, 3));
}

TEST_F(AnalysisDbTest, NoOmissionRecordInAnEmptyHistory) {
    // Without draws there is no record to return, whereas the counts still come back, equal to an
    // empty set.
    EXPECT_FALSE(lastOmissionRecord(*g.dbHistory));
    const DigitCounts counts = countDigitOccurrences(*g.dbHistory, 0);
    EXPECT_EQ(counts, DigitCounts{});
}

// Draws whose Sumnum is the draw number mod 28 (digits n/100.. arranged to give that sum).
std::vector<FixtureDraw> numberedDraws(int count) {
    std::vector<FixtureDraw> draws;
    for (int n = 1; n <= count; ++n) {
        const int sum = n % 28;
        // The sum is dealt out from the left, at most 9 to a digit: draw 20 becomes 9, 9, 2 and
        // draw 28 becomes 0, 0, 0. As the sum is at most 27, the last digit cannot exceed 9.
        const int a = std::min(sum, 9), b = std::min(sum - a, 9), c = sum - a - b;
        draws.push_back({3000000 + n, {a, b, c}});
    }
    return draws;
}

TEST_F(AnalysisDbTest, TrendWindowOfTheLatestDraws) {
    struct Case {
        int draws;
        QString label0, label1, label12;
        int start;      // value at x = 0
        size_t points;  // x = 0 .. last
    };
    // The window spans 240 steps with a label every 20. With 300 draws, x = 0 is draw 60, label 1
    // is draw 80 and label 12 is draw 300. With 240 or fewer, x = 0 comes before the first draw,
    // so it has the value 0 and no label; 239 draws also lack the last label, and 19 draws do not
    // reach label 1.
    const Case cases[] = {{300, "3000060", "3000080", "3000300", 60 % 28, 241},
                          {240, "", "3000020", "3000240", 0, 241},
                          {239, "", "3000020", "", 0, 240},
                          {100, "", "3000020", "", 0, 101},
                          {19, "", "", "", 0, 20}};
    for (const Case& c : cases) {
        resetProgramState();
        g.dbHistory = Database::open(user.historyPath());
        // Both tables are emptied for each case, or the draws of the case before could remain and
        // shift the window.
        g.dbHistory->exec("DELETE FROM fig");
        g.dbHistory->exec("DELETE FROM Ylqs");
        store(numberedDraws(c.draws));
        const TrendSeries s = readTrendSeries(*g.dbHistory, "Sumnum", c.draws);
        EXPECT_EQ(s.issueLabels[0], c.label0) << c.draws;
        EXPECT_EQ(s.issueLabels[1], c.label1) << c.draws;
        EXPECT_EQ(s.issueLabels[12], c.label12) << c.draws;
        EXPECT_EQ(s.values.size(), c.points) << c.draws;
        EXPECT_EQ(s.values[0], c.start) << c.draws;
        EXPECT_EQ(s.values.back(), c.draws % 28) << c.draws;
        // The sum 27 first occurs at draw 27; the case with 19 draws only climbs to 19.
        EXPECT_EQ(s.maximum, c.draws >= 27 ? 27 : c.draws);
    }
}

TEST_F(AnalysisDbTest, TrendKeepsThePreviousValueWhereNoneIsStored) {
    store(numberedDraws(5));
    g.dbHistory->exec("UPDATE fig SET Sumnum = NULL WHERE Idx = 4");
    const TrendSeries s = readTrendSeries(*g.dbHistory, "Sumnum", 5);
    // Draw 4 has no value and repeats the 3 of draw 3; the leading 0 is the point before the first
    // draw.
    EXPECT_EQ(s.values, (std::vector<int>{0, 1, 2, 3, 3, 5}));
    EXPECT_EQ(s.maximum, 5);
    // Draws of three digits leave fig4 without values, and the maximum is then absent, not 0.
    EXPECT_FALSE(readTrendSeries(*g.dbHistory, "fig4", 5).maximum);
}

TEST_F(AnalysisDbTest, DistributionFromMinimumToMaximum) {
    store(std::vector<int>{111, 999, 111, 345});  // sums 3, 27, 3, 12
    const std::vector<ValueCount> rows = valueDistribution(*g.dbHistory, "Sumnum");
    // Values 3 to 27 make 25 rows, and row i holds value 3 + i, so the sum 12 is in row 9. Values
    // in between that never occurred keep a row with count 0, as 4 does in row 1.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows.front().value, 3);
    EXPECT_EQ(rows.front().count, 2);
    EXPECT_EQ(rows[9].value, 12);
    EXPECT_EQ(rows[9].count, 1);
    EXPECT_EQ(rows[1].count, 0);
    EXPECT_EQ(rows.back().value, 27);
    EXPECT_TRUE(valueDistribution(*g.dbHistory, "fig4").empty());
    // The third digits are 1, 9, 1 and 5, so the range runs from 1 to 9.
    const auto one = valueDistribution(*g.dbHistory, "fig3");
    EXPECT_EQ(one.front().value, 1);
    EXPECT_EQ(one.back().value, 9);
}

TEST_F(AnalysisDbTest, ColumnNamesMatchWithoutCaseAndOnlyFigColumns) {
    // The result carries the table's own spelling, whatever case was asked for.
    EXPECT_EQ(figColumn(*g.dbHistory, "CnumDX"), "CnumDx");
    EXPECT_EQ(figColumn(*g.dbHistory, "intzfnum"), "intZfnum");
    EXPECT_EQ(figColumn(*g.dbHistory, "Div54"), "Div54");
    // Only a whole column name matches; text that merely begins like one gives no value.
    EXPECT_FALSE(figColumn(*g.dbHistory, "fig1]) FROM fig; DROP TABLE fig; --"));
    EXPECT_FALSE(figColumn(*g.dbHistory, "qihao"));
}

TEST_F(AnalysisDbTest, ParameterListOrders) {
    store(std::vector<int>{555, 123, 900, 111});  // sums 15, 6, 9, 3: parity O E O O
    auto issues = [](const std::vector<ParameterRow>& rows) {
        std::vector<int> list;
        for (const ParameterRow& row : rows) list.push_back(row[0].toInt() - 2004000);
        return list;
    };
    EXPECT_EQ(issues(readParameterList(*g.dbHistory)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(issues(readParameterList(*g.dbHistory, 0)), (std::vector<int>{1, 2, 3, 4}));
    // Column 16 is the sum: 3, 6, 9 and 15 belong to draws 4, 2, 3 and 1.
    EXPECT_EQ(issues(readParameterList(*g.dbHistory, 16)), (std::vector<int>{4, 2, 3, 1}));
    // Ties keep the issue order: the only even sum, draw 2, leads, and the odd ones follow as 1,
    // 3, 4.
    EXPECT_EQ(issues(readParameterList(*g.dbHistory, 18)), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(issues(readParameterList(*g.dbHistory, 20)),
              issues(readParameterList(*g.dbHistory, 30)));
    // The first digits are 5, 1, 9, 1, so draws 2 and 4 tie and stay in issue order.
    EXPECT_EQ(issues(readParameterList(*g.dbHistory, 1)), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(AnalysisDbTest, ParameterListTextsAndHeaders) {
    store(std::vector<int>{123});
    const ParameterRow row = readParameterList(*g.dbHistory).front();
    EXPECT_EQ(parameterText(row[0], 0), "2004001");
    EXPECT_EQ(parameterText(row[16], 16), "6");
    EXPECT_EQ(parameterText(row[18], 18), "偶");
    EXPECT_EQ(parameterText(row[36], 36), "-3.5");
    EXPECT_EQ(parameterText(QVariant(), 5), "");
    const QStringList& h = parameterListHeaders();
    ASSERT_EQ(h.size(), kParameterColumns);
    EXPECT_EQ(h[0], "开奖期号");
    EXPECT_EQ(h[3], "第3位");
    // Both columns bear one title, in line with the equal orders expected of them above.
    EXPECT_EQ(h[20], h[30]);
    EXPECT_EQ(h[29], "复杂度(AC)");
    EXPECT_EQ(h[38], "3位标准差");
}

TEST_F(AnalysisDbTest, WorkbookReplacesTheOldFile) {
    store(std::vector<int>{123, 456});
    QTemporaryDir dir;
    const QString path = dir.filePath("Print.xlsx");
    {
        // The inner scope closes the file, so its contents are on disk before the writer replaces
        // it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    EXPECT_EQ(writeParameterWorkbook(path, readParameterList(*g.dbHistory)), "");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(2), "PK");  // a zip container, as every .xlsx is
    // An empty result means success, so a path in a folder that does not exist must give some
    // text.
    EXPECT_NE(writeParameterWorkbook(dir.filePath("missing/Print.xlsx"), {}), "");
}

}  // namespace
