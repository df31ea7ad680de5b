// The per-position digit page OptW(i): the digit of position i + 1 by its parity ticks and a
// range, or by a list that holds digits anywhere in its text; the position ticks ChkBt play
// no part. Filter runs with their reasons, counting, and the one undo point of a press.
#include "conditions_fixture.h"
#include "workbench/filter_state.h"

namespace {

using PositionPage = ConditionsTest;

// The inputs are taken by value, so the range or list built in the call can be reused as it
// stands, and only the two parity ticks differ in the copy that is returned.
PageInputs parity(PageInputs in, int odd, int even) {
    in.oddTick = odd;
    in.evenTick = even;
    return in;
}

// One filter run on a fresh table: the page index counts positions from 0, while the reasons and
// captions count them from 1.
struct PositionCase {
    const char* what;
    int index;
    PageInputs in;
    // Each digit of a position stands in 100 of the 1000 combinations, so this is 100 times the
    // number of digits the run keeps.
    int rowsIn;
    std::array<int, 3> sample;  // a combination the run takes out, or {-1} for none
    QString reason;
};

TEST_F(PositionPage, FiltersTheDigitOfItsPosition) {
    // The bounds 2.5 and 6.5 keep the digits 3 to 6, which gives 400 rows. The bound "1 0" is read
    // as 10, so 0 to 9 all pass; read as 1 it would leave 200. No digit is both at least 7 and at
    // most 3, so keeping that range takes out every row and excluding it takes out none. Odd only
    // with 0~3 excluded loses the even digits first, then 1 and 3, and leaves 5, 7 and 9, hence
    // 300.
    const std::vector<PositionCase> cases = {
        {"empty bounds keep digit 0",
         0,
         rangeInputs("", ""),
         100,
         {7, 0, 0},
         "第1位大小:7 保留0~0"},
        {"empty bounds exclude digit 0",
         0,
         rangeInputs("", "", false),
         900,
         {0, 5, 5},
         "第1位大小:0 排除0~0"},
        {"low above high, keep", 1, rangeInputs("7", "3"), 0, {1, 5, 1}, "第2位大小:5 保留7~3"},
        {"low above high, exclude", 1, rangeInputs("7", "3", false), 1000, {-1}, ""},
        {"fractional bounds",
         2,
         rangeInputs("2.5", "6.5"),
         400,
         {0, 0, 7},
         "第3位大小:7 保留2.5~6.5"},
        {"blanks inside a bound", 0, rangeInputs("0", "1 0"), 1000, {-1}, ""},
        {"digits anywhere in the list",
         0,
         listInputs("135"),
         300,
         {2, 1, 3},
         "第1位大小:2 保留135"},
        {"10 lists 1 and 0", 1, listInputs("10"), 200, {2, 2, 1}, "第2位大小:2 保留10"},
        {"blank-separated list", 2, listInputs("1 3 5"), 300, {1, 3, 4}, "第3位大小:4 保留1 3 5"},
        {"list exclude", 1, listInputs("1 4 8", false), 700, {0, 4, 0}, "第2位大小:4 排除1 4 8"},
        {"empty list keep", 0, listInputs(""), 0, {5, 5, 5}, "第1位大小:5 保留"},
        {"empty list exclude", 0, listInputs("", false), 1000, {-1}, ""},
        {"list mode ignores the parity ticks",
         0,
         parity(listInputs("2"), 1, 0),
         100,
         {3, 0, 0},
         "第1位大小:3 保留2"},
        {"odd only: even digits go first",
         1,
         parity(rangeInputs("0", "9"), 1, 0),
         500,
         {0, 2, 0},
         "2位奇偶性"},
        {"even only", 2, parity(rangeInputs("0", "9"), 0, 1), 500, {0, 0, 9}, "3位奇偶性"},
        {"odd only, exclude among the odd digits",
         0,
         parity(rangeInputs("0", "3", false), 1, 0),
         300,
         {3, 0, 0},
         "第1位大小:3 排除0~3"},
        {"both parities clear take nothing",
         0,
         parity(rangeInputs("0", "9"), 0, 0),
         1000,
         {-1},
         ""},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Filter runs build on the rows already out, so without the reset each count would depend
        // on the cases before it.
        resetAll(db(), "zuhe");
        const ConditionPage& p = page("OptW", c.index);
        PageInputs in = c.in;
        in.weights = {0, 0, 0};  // the counting pages' position ticks do not matter here
        ASSERT_TRUE(runPageFilter(db(), "zuhe", p, p.caption, in));
        EXPECT_EQ(countIn(), c.rowsIn);
        // A run that takes nothing out has no row to look at, and -1 must not reach idxOf as a
        // digit.
        if (c.sample[0] < 0) continue;
        const RowState sample = row(idxOf(c.sample[0], c.sample[1], c.sample[2]));
        EXPECT_EQ(sample.unslt, kYes);
        EXPECT_EQ(sample.reason, c.reason);
    }
}

// The mark 7 is neither parity value, so it shows whether the computation wrote the column. The
// list mode has to run first, since the range mode overwrites the mark with 0 for the even digit 4
// and 1 for the odd digit 5.
TEST_F(PositionPage, RangeModeWritesTheParityListModeLeavesCanshu) {
    const ConditionPage& third = page("OptW", 2);
    db().exec("UPDATE [zuhe] SET [canshu] = 7");
    third.compute(db(), "[zuhe]", third, listInputs("1"));
    EXPECT_EQ(row(idxOf(0, 0, 4)).canshu, 7);
    third.compute(db(), "[zuhe]", third, rangeInputs("0", "9"));
    EXPECT_EQ(row(idxOf(0, 0, 4)).canshu, 0);
    EXPECT_EQ(row(idxOf(8, 8, 5)).canshu, 1);
}

// Parity and range are two separate checks. With odd only and 0~3, digit 8 fails both and gets 2,
// digit 7 fails just the range and gets 1, and digit 1 passes both. The leading F of the expected
// reason was there from the earlier filterOut, and counting appends to it.
TEST_F(PositionPage, CountingAddsOneForParityAndOneForTheRangeInOrOut) {
    filterOut("zuhe", {idxOf(0, 0, 8)});
    const ConditionPage& third = page("OptW", 2);
    ASSERT_TRUE(
        runPageCount(db(), "zuhe", third, third.caption, parity(rangeInputs("0", "3"), 1, 0)));
    const RowState both = row(idxOf(0, 0, 8));  // even and above 3, already out
    EXPECT_EQ(both.errnum, 2);
    EXPECT_EQ(both.reason, "F3位奇偶性第3位大小:8 保留0~3");
    EXPECT_EQ(row(idxOf(0, 0, 1)).errnum, 0);
    EXPECT_EQ(row(idxOf(0, 0, 7)).errnum, 1);
    EXPECT_EQ(countIn(), 999);
}

// The first run keeps 0 to 8, which is 900 rows; the second keeps the even digits up to 3. If its
// parity step had an undo point of its own, one undo would stop at the 500 rows with an even digit
// instead of returning to 900.
TEST_F(PositionPage, OneUndoTakesBackTheParityAndTheRangeTogether) {
    const ConditionPage& first = page("OptW", 0);
    ASSERT_TRUE(runPageFilter(db(), "zuhe", first, first.caption, rangeInputs("0", "8")));
    ASSERT_TRUE(
        runPageFilter(db(), "zuhe", first, first.caption, parity(rangeInputs("0", "3"), 0, 1)));
    EXPECT_EQ(countIn(), 200);  // 0 and 2
    undoLast(db(), "zuhe");
    EXPECT_EQ(countIn(), 900);
}

}  // namespace
