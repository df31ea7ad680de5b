// The sum pages: the digit sum, its unit digit, the class sums and the omission sum over the
// ticked positions; with every position ticked each equals the statistic the history would
// derive for the combination as the next draw. Filter, count and export runs of the rule.
#include "conditions_fixture.h"
#include "history/draw_record.h"
#include "workbench/filter_state.h"

namespace {

using SumPages = ConditionsTest;

// Runs the sum pages on the [zuhe] combination table and checks what they leave in its canshu
// column. A page's compute fills canshu from a row's digits and the weights in PageInputs; the
// tests read it back by idx and hold it against hand-made cases or the statistics derived from the
// same digits. The omission sum also reads the shared g.CurrentOmission, so its tests set that
// table before computing. Later tests hand the same pages to the filter, count and export runs,
// and reset the table between filter runs because rows taken out stay out.
const char* const kSumPages[] = {"OptSh", "OptShgw", "Opt5c", "Opt5c", "Opt5c", "Opt5c"};
// Parallel to kSumPages: entry p of both arrays picks one page, and the order must match
// SumCase::values and the expected array further down. Index 4 of Opt5c is the omission sum, which
// has its own tests.
const int kSumIndexes[] = {-1, -1, 0, 1, 2, 3};

struct SumCase {
    std::array<int, 3> digits;
    // 1 for a ticked position, 0 for one left out of the sum.
    std::array<int, 3> weights;
    // For 3 8 9 with weights 1 0 1 the 8 is skipped: sum 3 + 9 = 12, unit digit 2, odd 12, even 0,
    // big 9, small 3.
    std::array<int, 6> values;  // sum, unit digit, odd, even, big, small
};

TEST_F(SumPages, SumOnlyTheTickedPositions) {
    const std::vector<SumCase> cases = {
        {{3, 4, 5}, {1, 1, 1}, {12, 2, 8, 4, 5, 7}},
        {{3, 4, 5}, {1, 0, 1}, {8, 8, 8, 0, 5, 3}},
        {{3, 5, 8}, {1, 1, 1}, {16, 6, 8, 8, 13, 3}},
        {{3, 5, 8}, {1, 0, 1}, {11, 1, 3, 8, 8, 3}},
        {{9, 9, 9}, {1, 1, 1}, {27, 7, 27, 0, 27, 0}},
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0, 0, 0}},  // 0 is even and small but adds nothing
        {{3, 8, 9}, {1, 1, 1}, {20, 0, 12, 8, 17, 3}},
        {{3, 8, 9}, {1, 0, 1}, {12, 2, 12, 0, 9, 3}},
        {{1, 2, 3}, {1, 1, 1}, {6, 6, 4, 2, 0, 6}},
        {{5, 5, 4}, {1, 1, 1}, {14, 4, 10, 4, 10, 4}},  // 4 is small, 5 big
        {{7, 2, 9}, {1, 0, 0}, {7, 7, 7, 0, 7, 0}},     // only position 1: the first digit
        {{9, 7, 2}, {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const SumCase& c : cases) {
        const int idx = idxOf(c.digits[0], c.digits[1], c.digits[2]);
        SCOPED_TRACE(idx);
        PageInputs in;
        in.weights = c.weights;
        for (int p = 0; p < 6; ++p) {
            const ConditionPage& sumPage = page(kSumPages[p], kSumIndexes[p]);
            // 99 is no expected value in the cases, so a row that compute skipped would show up,
            // even where the right answer is 0.
            db().exec("UPDATE [zuhe] SET [canshu] = 99");  // whatever a page left before
            sumPage.compute(db(), "[zuhe]", sumPage, in);
            EXPECT_EQ(row(idx).canshu, c.values[p]) << sumPage.buttonName().toStdString();
        }
    }
}

// canshu of every row by idx.
std::map<int, int> values(Database& db) {
    // An idx without a row gets no entry, so got.at() in the tests throws instead of passing off a
    // default 0 as a result.
    std::map<int, int> v;
    QSqlQuery q = db.exec("SELECT [idx], [canshu] FROM [zuhe]");
    while (q.next()) v[q.value(0).toInt()] = q.value(1).toInt();
    return v;
}

TEST_F(SumPages, AllTickedGiveTheNextDrawsStatisticOnEveryRow) {
    for (int p = 0; p < 6; ++p) {
        const ConditionPage& sumPage = page(kSumPages[p], kSumIndexes[p]);
        SCOPED_TRACE(sumPage.buttonName().toStdString());
        // Default inputs count all three positions, which the comparison with a whole draw's
        // statistics depends on.
        sumPage.compute(db(), "[zuhe]", sumPage, PageInputs());
        const std::map<int, int> got = values(db());
        for (const auto& [idx, d] : digits) {
            const DrawParams s = deriveDigitFields(d, std::nullopt);
            // Same order as kSumPages, because p selects both the page and the expected field.
            const int expected[] = {s.Sumnum, s.Sumgwnum, s.ZnumJ, s.ZnumO, s.ZnumD, s.ZnumX};
            // ASSERT ends the test at the first wrong row, so a broken page does not print up to
            // 1000 failures.
            ASSERT_EQ(got.at(idx), expected[p]) << idx;
        }
    }
}

class OmissionSum : public ConditionsTest {
  protected:
    const ConditionPage& omission() { return page("Opt5c", 4); }

    // Computes the whole table and then reads a single row, so a call overwrites canshu
    // everywhere; a test that needs all rows for other weights must compute again.
    int valueOf(std::array<int, 3> d, std::array<int, 3> weights) {
        PageInputs in;
        in.weights = weights;
        omission().compute(db(), "[zuhe]", omission(), in);
        return row(idxOf(d[0], d[1], d[2])).canshu;
    }
};

TEST_F(OmissionSum, AddsTheCurrentCountOfEachTickedDigitAtItsPosition) {
    // The first index is the digit, the second the position from 1 to 3; slot 0 belongs to no
    // position. The base values differ by position, so a count read from the wrong column changes
    // the sum.
    for (auto& digit : g.CurrentOmission) digit = {0, 30, 31, 32};
    g.CurrentOmission[3][1] = 0;
    g.CurrentOmission[5][2] = 7;
    g.CurrentOmission[8][3] = 12;
    g.CurrentOmission[8][1] = 40;
    g.CurrentOmission[3][3] = 41;
    struct Case {
        std::array<int, 3> digits, weights;
        int value;
    };
    // 8 5 3 reads [8][1] = 40, [5][2] = 7 and [3][3] = 41, which makes 88, while 3 5 8 reads 0, 7
    // and 12 and makes 19.
    const std::vector<Case> cases = {
        {{3, 5, 8}, {1, 1, 1}, 0 + 7 + 12},  {{3, 5, 8}, {1, 1, 0}, 0 + 7},
        {{3, 5, 8}, {1, 0, 0}, 0},           {{3, 5, 8}, {0, 0, 0}, 0},
        {{8, 5, 3}, {1, 1, 1}, 40 + 7 + 41},  // the same digits elsewhere count differently
        {{0, 0, 0}, {1, 0, 1}, 30 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.digits) + testing::PrintToString(c.weights));
        EXPECT_EQ(valueOf(c.digits, c.weights), c.value);
    }
}

TEST_F(OmissionSum, FollowsTheHistoryDrawByDraw) {
    // Empty history: every count is 1, so a combination scores its ticked positions.
    for (auto& digit : g.CurrentOmission) digit.fill(1);
    EXPECT_EQ(valueOf({4, 7, 1}, {1, 1, 1}), 3);
    EXPECT_EQ(valueOf({4, 7, 1}, {0, 1, 1}), 2);

    // The draws repeat a digit at its position (7 in the second), bring one back after a gap (4 in
    // the first) and use one digit in all three positions (6 6 6).
    const std::vector<DrawTriple> draws = {{4, 7, 1}, {0, 7, 9}, {4, 2, 2}, {6, 6, 6}, {4, 7, 2}};
    for (const DrawTriple& draw : draws) {
        SCOPED_TRACE(testing::PrintToString(draw));
        const OmissionState before = g.CurrentOmission;
        g.CurrentOmission = AdvanceOmission(before, draw);
        // The latest draw itself scores 0 whatever the ticks.
        EXPECT_EQ(valueOf(draw, {1, 1, 1}), 0);
        EXPECT_EQ(valueOf(draw, {1, 0, 1}), 0);
        // Every combination scores what the history would store as its ZnumY.
        omission().compute(db(), "[zuhe]", omission(), PageInputs());
        // The last valueOf left the second position out, so canshu had to be computed again with
        // all positions before this read.
        const std::map<int, int> got = values(db());
        for (const auto& [idx, d] : digits)
            ASSERT_EQ(got.at(idx), deriveOmissionFields(d, g.CurrentOmission).ZnumY) << idx;
    }
}

TEST_F(OmissionSum, ReadsTheCountsAtEachRunAndLeavesTheFilterStateAlone) {
    filterOut("zuhe", {1, 2}, "earlier");
    for (auto& digit : g.CurrentOmission) digit.fill(2);
    EXPECT_EQ(valueOf({0, 0, 0}, {1, 1, 1}), 6);
    // The counts change between two runs on the same table: three times 2 gives 6, then three
    // times 5 gives 15. A page that kept the first counts would fail here.
    for (auto& digit : g.CurrentOmission) digit.fill(5);
    omission().compute(db(), "[zuhe]", omission(), PageInputs());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [canshu] <> 15").toInt(), 0);
    EXPECT_EQ(row(1).unslt, kYes);  // rows out get the value and keep their state
    EXPECT_EQ(row(1).reason, "earlier");
    EXPECT_EQ(countIn(), 998);
}

TEST_F(OmissionSum, ADigitOutsideTheTableAddsNothing) {
    for (auto& digit : g.CurrentOmission) digit.fill(3);
    // The count table has no entry for a digit 12, so it must not be used as an index.
    db().exec("UPDATE [zuhe] SET [fig2] = 12 WHERE [idx] = 1");
    // NULL must not pass for the digit 0, which would add 3 and make the row 9 instead of 6.
    db().exec("UPDATE [zuhe] SET [fig3] = NULL WHERE [idx] = 2");
    omission().compute(db(), "[zuhe]", omission(), PageInputs());
    EXPECT_EQ(row(1).canshu, 6);
    EXPECT_EQ(row(2).canshu, 6);
    // An unchanged row still gets all three counts, 3 + 3 + 3.
    EXPECT_EQ(row(3).canshu, 9);
}

TEST_F(OmissionSum, AnEmptyTableIsNoFailure) {
    // With no rows there is nothing to compute or mark, and both runs still have to report
    // success.
    db().exec("DELETE FROM [zuhe]");
    EXPECT_TRUE(runPageFilter(db(), "zuhe", omission(), "遗漏和", rangeInputs("0", "9")));
    EXPECT_TRUE(runPageCount(db(), "zuhe", omission(), "遗漏和", rangeInputs("0", "9")));
}

// Rows of the 1000 whose digit sum over all positions satisfies the predicate.
template <typename Pred>
int rowsWhere(const std::map<int, std::array<int, 3>>& digits, Pred pred) {
    // Counts from the digit triples and not from canshu, so the expected number does not rest on
    // the page under test.
    int n = 0;
    for (const auto& [idx, d] : digits) n += pred(d[0] + d[1] + d[2]) ? 1 : 0;
    return n;
}

TEST_F(SumPages, FilterRunsKeepOrExcludeByTheSum) {
    const ConditionPage& sum = page("OptSh");
    // No digit sum exceeds 27, so the upper bound of 99 cuts nothing off and the lower one
    // decides.
    ASSERT_TRUE(runPageFilter(db(), "zuhe", sum, sum.caption, rangeInputs("15", "99")));
    EXPECT_EQ(countIn(), rowsWhere(digits, [](int s) { return s >= 15; }));
    EXPECT_EQ(row(idxOf(3, 4, 5)).reason, "各位数和大小:12 保留15~99");

    // A filter run leaves rows out, so without a reset the next count would cover just the
    // remainder of this one.
    resetAll(db(), "zuhe");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", sum, sum.caption, rangeInputs("12.5", "20")));
    // Sums are whole numbers, so a lower bound of 12.5 starts at 13. The bound is not rounded
    // down: 3 4 5 with sum 12 goes out, and its reason shows 12.5 as typed.
    EXPECT_EQ(countIn(), rowsWhere(digits, [](int s) { return s >= 13 && s <= 20; }));
    EXPECT_EQ(row(idxOf(3, 4, 5)).reason, "各位数和大小:12 保留12.5~20");

    resetAll(db(), "zuhe");
    // The false makes this an exclude list. The uneven blanks separate the numbers 3, 12 and 15
    // and come back unchanged in the reason.
    ASSERT_TRUE(runPageFilter(db(), "zuhe", sum, sum.caption, listInputs("  3 12   15 ", false)));
    EXPECT_EQ(countIn(), rowsWhere(digits, [](int s) { return s != 3 && s != 12 && s != 15; }));
    EXPECT_EQ(row(idxOf(3, 4, 5)).reason, "各位数和大小:12 排除  3 12   15 ");

    // No position ticked: every sum is 0.
    resetAll(db(), "zuhe");
    // The range 1 to 27 takes in all sums but 0, so with the weights cleared even 9 9 9 goes out,
    // with the value 0 in its reason.
    PageInputs none = rangeInputs("1", "27");
    none.weights = {0, 0, 0};
    ASSERT_TRUE(runPageFilter(db(), "zuhe", sum, sum.caption, none));
    EXPECT_EQ(countIn(), 0);
    EXPECT_EQ(row(idxOf(9, 9, 9)).reason, "各位数和大小:0 保留1~27");
}

TEST_F(SumPages, CountRunOfTheUnitDigitAppendsToEarlierReasons) {
    const ConditionPage& unit = page("OptShgw");
    const int in = idxOf(3, 8, 9), out = idxOf(1, 2, 3);
    filterOut("zuhe", {out}, "大数个数大小:3 保留1~2");
    // Gives the counter a known start, so that a 1 below means exactly one miss.
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    PageInputs keep = rangeInputs("5", "9");
    keep.weights = {1, 0, 1};
    ASSERT_TRUE(runPageCount(db(), "zuhe", unit, unit.caption, keep));
    EXPECT_EQ(row(in).errnum, 1);  // 3 + 9 = 12: unit digit 2
    EXPECT_EQ(row(in).reason, "各位和个位大小:2 保留5~9");
    EXPECT_EQ(row(out).errnum, 1);  // out already, counted all the same: 1 + 3 = 4
    EXPECT_EQ(row(out).reason, "大数个数大小:3 保留1~2各位和个位大小:4 保留5~9");
    EXPECT_EQ(row(out).unslt, kYes);
    // A count run raises errnum and adds the reason but leaves unslt alone, so the one row
    // filtered out beforehand is still the only one out: 999 remain.
    EXPECT_EQ(row(in).unslt, kNo);
    EXPECT_EQ(countIn(), 999);
}

TEST_F(SumPages, ExportColumnsCarryTheValuesOfTheRowsStillIn) {
    // The positions weigh 1, 10 and 100, so 111 proves that each position was added exactly once.
    for (auto& digit : g.CurrentOmission) digit = {0, 1, 10, 100};
    filterOut("zuhe", range(3, 1000));  // left in: 379 and 596
    struct Case {
        const char* button;
        int index;
        QString header;
        std::vector<int> values;
    };
    // 3 7 9 has big digits 7 + 9 = 16 and the sum 19, unit digit 9; 5 9 6 is all big, sum 20, unit
    // digit 0. The values follow the order of the rows.
    const std::vector<Case> cases = {
        {"Opt5c", 4, "遗漏数和", {111, 111}},
        {"Opt5c", 2, "大数之和", {16, 20}},
        {"OptShgw", -1, "各位和个位", {9, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        RecordingSink sink;
        const ConditionPage& p = page(c.button, c.index);
        ASSERT_TRUE(exportPageColumn(db(), "zuhe", p, PageInputs(), sink));
        EXPECT_EQ(sink.header, c.header);
        EXPECT_EQ(sink.values, c.values);
    }
}

}  // namespace
