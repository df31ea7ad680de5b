// The values of the big-digit, odd-digit and remainder-by-3 pages, with positions unticked.
#include <set>

#include "conditions_fixture.h"

namespace {

using Values = ConditionsTest;

// One combination, its ticks (1 counts the position, 0 skips it) and the canshu expected from each
// of the five pages. With 5 8 2 and ticks 1 0 1 only 5 and 2 count: one big digit, one odd digit,
// two with remainder 2. The skipped 8 would have raised big and r2.
struct ValueCase {
    std::array<int, 3> digits;
    std::array<int, 3> weights;
    int big, odd, r0, r1, r2;
};

TEST_F(Values, CountOnlyTheTickedPositions) {
    const std::vector<ValueCase> cases = {
        {{4, 5, 0}, {1, 1, 1}, 1, 1, 1, 1, 1},  // 4 is small, 5 big, 0 even
        {{5, 8, 2}, {1, 0, 1}, 1, 1, 0, 0, 2},
        {{9, 0, 7}, {1, 0, 1}, 2, 2, 1, 1, 0},
        {{5, 5, 5}, {1, 1, 1}, 3, 3, 0, 0, 3},
        {{0, 2, 4}, {1, 1, 1}, 0, 0, 1, 1, 1},
        {{3, 6, 9}, {1, 1, 1}, 2, 2, 3, 0, 0},
        {{1, 4, 7}, {1, 1, 1}, 1, 2, 0, 3, 0},
        {{2, 5, 0}, {1, 1, 1}, 1, 1, 1, 0, 2},
        {{1, 0, 4}, {1, 0, 1}, 0, 1, 0, 2, 0},  // the 0 stands in the unticked position
        {{9, 9, 9}, {0, 0, 0}, 0, 0, 0, 0, 0},
    };
    // Same order as expected[] below, since one index p walks both arrays.
    const ConditionPage* pages[] = {&page("OptDs"), &page("OptJs"), &page("Opt3c", 0),
                                    &page("Opt3c", 1), &page("Opt3c", 2)};
    for (const ValueCase& c : cases) {
        const int idx = idxOf(c.digits[0], c.digits[1], c.digits[2]);
        SCOPED_TRACE(idx);
        PageInputs in;
        in.weights = c.weights;
        const int expected[] = {c.big, c.odd, c.r0, c.r1, c.r2};
        for (int p = 0; p < 5; ++p) {
            // Calling compute directly writes canshu without filtering. The five pages share that
            // column, so each value has to be read before the next page runs.
            pages[p]->compute(db(), "[zuhe]", *pages[p], in);
            EXPECT_EQ(row(idx).canshu, expected[p]) << pages[p]->buttonName().toStdString();
        }
    }
}

// Each digit leaves exactly one of the remainders 0, 1 and 2, so a ticked position is counted by
// exactly one of the three pages.
TEST_F(Values, TheThreeRemaindersAddUpToTheTickedPositionsOnEveryRow) {
    for (const std::array<int, 3>& weights :
         {std::array<int, 3>{1, 1, 1}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}}) {
        PageInputs in;
        in.weights = weights;
        // Errnum serves here as the running sum, because each compute replaces canshu. Without the
        // reset the 3 from the first ticks would carry over, giving 5 instead of 2 for 0 1 1.
        db().exec("UPDATE [zuhe] SET [Errnum] = 0");
        for (int i = 0; i < 3; ++i) {
            const ConditionPage& r = page("Opt3c", i);
            r.compute(db(), "[zuhe]", r, in);
            db().exec("UPDATE [zuhe] SET [Errnum] = [Errnum] + [canshu]");
        }
        const int ticked = weights[0] + weights[1] + weights[2];
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] <> ?", {ticked}).toInt(),
                  0);
    }
}

}  // namespace

namespace {

TEST(PageTable, EveryPageHasItsOwnTickPeriodListRowAndBoxes) {
    const std::vector<ConditionPage>& pages = conditionPages();
    ASSERT_EQ(pages.size(), 27u);
    // Sets drop duplicates, so a value shared by two pages shows up below as a size that is too
    // small.
    std::set<int> ticks, periods, rows;
    std::set<QString> boxes, fields;
    for (const ConditionPage& p : pages) {
        ticks.insert(p.check1);
        periods.insert(p.combo1);
        rows.insert(p.screenRow);
        for (int item : {p.boxes.low, p.boxes.high, p.boxes.count, p.boxes.list})
            boxes.insert(p.boxName(item));
        for (const QString& f : {p.fields.list, p.fields.low, p.fields.high}) fields.insert(f);
    }
    // A set iterates in ascending order, so check1Indexes() has to be ascending and free of
    // repeats to match.
    EXPECT_EQ(std::vector<int>(ticks.begin(), ticks.end()), check1Indexes());
    EXPECT_EQ(periods.size(), 27u);
    EXPECT_FALSE(periods.count(kAllPagesCombo1));
    EXPECT_EQ(rows.size(), 27u);
    // Together with 27 distinct rows, a largest row of 26 leaves no gap in 0..26 as long as none
    // is negative.
    EXPECT_EQ(*rows.rbegin(), 26);
    EXPECT_EQ(boxes.size(), 27u * 4);
    EXPECT_EQ(fields.size(), 27u * 3);

    const ConditionPage& csq = *findPage("OptCsq");
    EXPECT_EQ(csq.check1, 23);
    EXPECT_EQ(csq.combo1, 24);
    const ConditionPage& r2 = *findPage("Opt3c", 2);
    EXPECT_EQ(r2.combo1, 21);
    EXPECT_EQ(r2.header, "除3余2");
    EXPECT_EQ(QStringList({r2.boxName(r2.boxes.low), r2.boxName(r2.boxes.high),
                           r2.boxName(r2.boxes.count), r2.boxName(r2.boxes.list)}),
              QStringList({"txt3c(4)", "txt3c(5)", "txt3c(11)", "txt3c(8)"}));
    // Tick and period numbers are separate index spaces: 30 leads to a different page in each.
    EXPECT_EQ(pageOfCheck1(30)->buttonName(), "OptShgw");
    EXPECT_EQ(pageOfCombo1(30)->buttonName(), "OptYlZf");
    EXPECT_EQ(findPage("OptJot")->header, "奇偶重上期");
}

}  // namespace
