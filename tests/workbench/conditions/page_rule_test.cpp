// The condition page rule on the 1000 combinations: filter runs in every mode with the
// reasons they write, error counting, undo, failures that change nothing, and the export
// column. With every digit in every position, the counts of a page are known exactly:
// big or odd digits 0..3 on 125, 375, 375, 125 rows.
#include "conditions_fixture.h"
#include "workbench/filter_state.h"

namespace {

using Rule = ConditionsTest;

struct FilterCase {
    const char* what;
    const char* button;
    int index;
    PageInputs in;
    int rowsIn;
    std::array<int, 3> sample;  // a combination the run takes out
    QString reason;             // its reason
};

TEST_F(Rule, FilterRunsKeepOrExcludeByRangeOrList) {
    const std::vector<FilterCase> cases = {
        {"range keep",
         "OptDs",
         -1,
         rangeInputs("1", "2"),
         750,
         {5, 9, 6},
         "大数个数大小:3 保留1~2"},
        {"range exclude",
         "OptDs",
         -1,
         rangeInputs("1", "2", false),
         250,
         {3, 7, 9},
         "大数个数大小:2 排除1~2"},
        {"blank bounds read 0",
         "OptDs",
         -1,
         rangeInputs(" ", ""),
         125,
         {5, 9, 6},
         "大数个数大小:3 保留0~0"},
        {"lenient bounds",
         "OptDs",
         -1,
         rangeInputs("2.5.1", "1 2"),
         125,
         {1, 2, 3},
         "大数个数大小:0 保留2.5~12"},
        {"bounds in shortest form",
         "OptJs",
         -1,
         rangeInputs("02", "2.50"),
         375,
         {1, 3, 5},
         "奇数个数大小:3 保留2~2.5"},
        {"low above high, keep",
         "OptJs",
         -1,
         rangeInputs("3", "1"),
         0,
         {1, 3, 5},
         "奇数个数大小:3 保留3~1"},
        {"low above high, exclude", "OptJs", -1, rangeInputs("3", "1", false), 1000, {}, ""},
        {"list keep", "OptJs", -1, listInputs(" 1 3 "), 500, {2, 4, 6}, "奇数个数大小:0 保留 1 3 "},
        {"list exclude",
         "OptJs",
         -1,
         listInputs("1 3", false),
         500,
         {1, 2, 4},
         "奇数个数大小:1 排除1 3"},
        {"empty list keep", "OptJs", -1, listInputs(""), 0, {2, 4, 6}, "奇数个数大小:0 保留"},
        {"a list value is a whole token",
         "OptDs",
         -1,
         listInputs("12"),
         0,
         {5, 2, 2},
         "大数个数大小:1 保留12"},
        {"quote and SQL are plain text",
         "OptDs",
         -1,
         listInputs("1\" OR 1=1 --"),
         0,
         {5, 2, 2},
         "大数个数大小:1 保留1\" OR 1=1 --"},
        {"quote next to a value",
         "Opt3c",
         0,
         listInputs("2 \"3", false),
         712,
         {0, 3, 5},
         "除3余0个数大小:2 排除2 \"3"},
        {"remainder 2, range",
         "Opt3c",
         2,
         rangeInputs("1", "1"),
         441,
         {2, 5, 8},
         "除3余2个数大小:3 保留1~1"},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetAll(db(), "zuhe");
        const ConditionPage& p = page(c.button, c.index);
        ASSERT_TRUE(runPageFilter(db(), "zuhe", p, p.caption, c.in));
        EXPECT_EQ(countIn(), c.rowsIn);
        if (c.rowsIn == 1000) continue;  // nothing taken out
        const RowState sample = row(idxOf(c.sample[0], c.sample[1], c.sample[2]));
        EXPECT_EQ(sample.unslt, kYes);
        EXPECT_EQ(sample.reason, c.reason);
    }
}

TEST_F(Rule, EmptyListInExcludeModeTakesNothingButStillTakesTheUndoPoint) {
    filterOut("zuhe", {1, 2});
    ASSERT_TRUE(runPageFilter(db(), "zuhe", page("OptDs"), "大数个数", listInputs("", false)));
    EXPECT_EQ(countIn(), 998);
    EXPECT_EQ(row(1).preunslt, kYes);  // the undo point is the state before this run
    EXPECT_EQ(row(3).preunslt, kNo);
}

TEST_F(Rule, RowsAlreadyOutKeepTheirReasonAndUndoTakesBackOnlyTheLastRun) {
    const ConditionPage& ds = page("OptDs");
    const ConditionPage& js = page("OptJs");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ds, ds.caption, rangeInputs("1", "2")));
    ASSERT_TRUE(runPageFilter(db(), "zuhe", js, js.caption, rangeInputs("0", "1")));
    const int firstOut = idxOf(5, 9, 6);   // 3 big digits: out in the first run
    const int secondOut = idxOf(1, 3, 6);  // 1 big, 2 odd: out in the second
    EXPECT_EQ(row(firstOut).reason, "大数个数大小:3 保留1~2");
    EXPECT_EQ(row(secondOut).reason, "奇数个数大小:2 保留0~1");
    // Of the 750 rows left, those with at most one odd digit stay.
    const int left = countIn();
    EXPECT_LT(left, 750);

    undoLast(db(), "zuhe");
    EXPECT_EQ(countIn(), 750);
    EXPECT_EQ(row(firstOut).unslt, kYes);
    EXPECT_EQ(row(secondOut).unslt, kNo);
}

TEST_F(Rule, CountingRaisesErrnumInAndOutAndAppendsReasonsWithoutSeparator) {
    const ConditionPage& ds = page("OptDs");
    const ConditionPage& js = page("OptJs");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ds, ds.caption, rangeInputs("1", "2")));
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    ASSERT_TRUE(runPageCount(db(), "zuhe", ds, ds.caption, rangeInputs("0", "1")));
    ASSERT_TRUE(runPageCount(db(), "zuhe", js, js.caption, rangeInputs("0", "1")));

    const RowState out = row(idxOf(5, 9, 6));  // out since the filter; 3 big, 2 odd
    EXPECT_EQ(out.unslt, kYes);
    EXPECT_EQ(out.errnum, 2);
    EXPECT_EQ(out.reason, "大数个数大小:3 保留1~2大数个数大小:3 保留0~1奇数个数大小:2 保留0~1");
    const RowState in = row(idxOf(5, 2, 4));  // 1 big, 1 odd: fails neither
    EXPECT_EQ(in.unslt, kNo);
    EXPECT_EQ(in.errnum, 0);
    EXPECT_EQ(in.reason, "");
    // Counting neither filters nor moves the undo point.
    EXPECT_EQ(countIn(), 750);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [preunslt] <> 0").toInt(), 0);
}

TEST_F(Rule, ReasonsAreNeverCutShort) {
    const QString list = QString("0 ").repeated(200) + "1";  // 401 characters
    const ConditionPage& ds = page("OptDs");
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(runPageCount(db(), "zuhe", ds, ds.caption, listInputs(list)));
    const QString reason = row(idxOf(9, 9, 9)).reason;
    EXPECT_EQ(reason, QString("大数个数大小:3 保留" + list).repeated(2));
}

void failingComputation(Database&, const QString&, const ConditionPage&, const PageInputs&) {
    throw DbError("value computation failed");
}

TEST_F(Rule, AFailedRunChangesNothingAndKeepsThePreviousUndoPoint) {
    filterOut("zuhe", {1, 2});  // the previous filtering step
    db().exec("UPDATE [zuhe] SET [canshu] = 7");
    ConditionPage broken = page("OptDs");
    broken.compute = failingComputation;
    EXPECT_THROW(runPageFilter(db(), "zuhe", broken, broken.caption, rangeInputs("0", "0")),
                 DbError);
    EXPECT_THROW(runPageCount(db(), "zuhe", broken, broken.caption, rangeInputs("0", "0")),
                 DbError);
    // A filter statement that fails after the value and the undo point were written.
    ConditionPage badFilter = page("OptDs");
    badFilter.testedColumn = "NoSuchColumn";
    EXPECT_THROW(runPageFilter(db(), "zuhe", badFilter, badFilter.caption, rangeInputs("0", "0")),
                 DbError);

    EXPECT_EQ(countIn(), 998);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [canshu] <> 7").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] <> 0").toInt(), 0);
    undoLast(db(), "zuhe");  // still takes back the previous step
    EXPECT_EQ(countIn(), 1000);
}

TEST_F(Rule, APageWithoutValueComputationDoesNothing) {
    ConditionPage sum = page("OptSh");
    sum.compute = nullptr;
    EXPECT_FALSE(sum.available());
    EXPECT_FALSE(runPageFilter(db(), "zuhe", sum, sum.caption, rangeInputs("0", "0")));
    EXPECT_FALSE(runPageCount(db(), "zuhe", sum, sum.caption, rangeInputs("0", "0")));
    EXPECT_EQ(countIn(), 1000);
}

TEST_F(Rule, ExportColumnHoldsTheValuesOfTheRowsInByIdxWithTheTicksOfTheExport) {
    const ConditionPage& r1 = page("Opt3c", 1);
    ASSERT_TRUE(runPageFilter(db(), "zuhe", r1, r1.caption, rangeInputs("0", "0")));
    PageInputs in;
    in.weights = {0, 0, 1};
    RecordingSink sink;
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptDs"), in, sink));
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", r1, in, sink));
    ASSERT_EQ(sink.headers, (QStringList{"大数个数", "除3余1"}));
    std::vector<int> expected;
    for (const auto& [idx, d] : digits)  // ascending idx
        if (d[0] % 3 != 1 && d[1] % 3 != 1 && d[2] % 3 != 1) expected.push_back(d[2] > 4);
    EXPECT_EQ(sink.columns[0], expected);
    EXPECT_EQ(int(expected.size()), 343);
    EXPECT_EQ(sink.columns[1], std::vector<int>(343, 0));  // no remainder 1 is left
    // The position page has no export column.
    EXPECT_FALSE(exportPageColumn(db(), "zuhe", page("OptW", 0), in, sink));
}

TEST_F(Rule, EveryWindowTableWorksAndNoOtherNameReachesAStatement) {
    fillTable("zuheRead", 20);  // idx 1..20 with digits from idx: 0 0 1 .. 0 2 0
    const ConditionPage& ds = page("OptDs");
    ASSERT_TRUE(runPageFilter(db(), "zuheRead", ds, ds.caption, rangeInputs("1", "3")));
    EXPECT_EQ(rowsIn("zuheRead"), (std::set<int>{5, 6, 7, 8, 9, 15, 16, 17, 18, 19}));
    EXPECT_THROW(runPageFilter(db(), "fig", ds, ds.caption, rangeInputs("1", "3")), DbError);
}

// A position page as the rule serves it: the digit itself is tested, a list holds digits
// anywhere in its text, and in range mode a parity test (canshu = the digit's parity) runs
// before the range. The value and the parity test here stand in for the page's own.
void parityOfFirstDigit(Database& db, const QString& t, const ConditionPage&,
                        const PageInputs& in) {
    if (!in.listMode) db.exec(QString("UPDATE %1 SET [canshu] = [fig1] % 2").arg(t));
}

std::vector<RuleCondition> parityOfPosition1(const ConditionPage&, const PageInputs& in) {
    if (in.listMode) return {};
    return {{"([canshu] <> ? AND [canshu] = ?)", {in.oddTick, in.evenTick}, "?", {"1位奇偶性"}}};
}

TEST_F(Rule, APositionPageTestsItsDigitWithAnyListTextAndItsParityFirst) {
    ConditionPage first = page("OptW", 0);
    first.compute = parityOfFirstDigit;
    first.extra = parityOfPosition1;
    ASSERT_TRUE(runPageFilter(db(), "zuhe", first, first.caption, listInputs("135")));
    EXPECT_EQ(countIn(), 300);
    EXPECT_EQ(row(idxOf(7, 0, 0)).reason, "第1位大小:7 保留135");

    resetAll(db(), "zuhe");
    PageInputs in = rangeInputs("0", "3");
    in.evenTick = 0;  // odd digits only
    ASSERT_TRUE(runPageFilter(db(), "zuhe", first, first.caption, in));
    EXPECT_EQ(countIn(), 200);  // 1 and 3
    EXPECT_EQ(row(idxOf(2, 0, 0)).reason, "1位奇偶性");
    EXPECT_EQ(row(idxOf(7, 0, 0)).reason, "第1位大小:7 保留0~3");

    ASSERT_TRUE(runPageCount(db(), "zuhe", first, first.caption, in));
    const RowState both = row(idxOf(8, 0, 0));  // even and above 3
    EXPECT_EQ(both.errnum, 2);
    EXPECT_EQ(both.reason, "1位奇偶性1位奇偶性第1位大小:8 保留0~3");
}

TEST(KeyFilter, DigitsPointBlankAndBackspacePass) {
    for (int key : {int('0'), int('5'), int('9'), int('.'), int(' '), 8})
        EXPECT_TRUE(conditionKeyPasses(key)) << key;
    for (int key : {int('a'), int('-'), int(','), 13, int('/'), int(':'), 27})
        EXPECT_FALSE(conditionKeyPasses(key)) << key;
}

}  // namespace
