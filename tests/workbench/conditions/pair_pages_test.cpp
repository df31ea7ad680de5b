// The adjacent-pair pages: pairs of neighbouring ticked positions rising by one (OptLs),
// equal (OptLt) or falling by one (OptNs); with every position ticked each equals the
// statistic the history derives for the same digits (Arrnum, Seqnum, Farrnum).
#include "conditions_fixture.h"
#include "history/draw_record.h"
#include "workbench/filter_state.h"

namespace {

class PairPages : public ConditionsTest {
  protected:
    // The values of the three pages for every row, by idx, with these ticks.
    std::map<int, std::array<int, 3>> values(const std::array<int, 3>& weights) {
        PageInputs in;
        in.weights = weights;
        std::map<int, std::array<int, 3>> result;
        const char* buttons[] = {"OptLs", "OptLt", "OptNs"};
        for (int p = 0; p < 3; ++p) {
            const ConditionPage& page = ConditionsTest::page(buttons[p]);
            db().exec("UPDATE [zuhe] SET [canshu] = 77");  // what another page left
            page.compute(db(), "[zuhe]", page, in);
            QSqlQuery q = db().exec("SELECT [idx], [canshu] FROM [zuhe]");
            while (q.next()) result[q.value(0).toInt()][p] = q.value(1).toInt();
        }
        return result;
    }
};

struct PairCase {
    std::array<int, 3> digits, weights;
    std::array<int, 3> ascendingEqualDescending;
};

TEST_F(PairPages, CountNeighbouringTickedPairsInTheirDirection) {
    const std::array<int, 3> all{1, 1, 1}, ends{1, 0, 1}, last2{0, 1, 1}, first2{1, 1, 0};
    const std::vector<PairCase> cases = {
        {{1, 2, 3}, all, {2, 0, 0}},
        {{3, 2, 1}, all, {0, 0, 2}},
        {{5, 5, 5}, all, {0, 2, 0}},
        {{4, 5, 5}, all, {1, 1, 0}},
        {{5, 4, 5}, all, {1, 0, 1}},
        {{9, 0, 1}, all, {1, 0, 0}},  // no wrap from 9 to 0
        {{1, 0, 9}, all, {0, 0, 1}},
        {{2, 7, 3}, ends, {1, 0, 0}},  // the pair (1, 3); position 2 plays no part
        {{3, 9, 2}, ends, {0, 0, 1}},
        {{5, 0, 5}, ends, {0, 1, 0}},
        {{4, 9, 5}, ends, {1, 0, 0}},
        {{9, 4, 5}, last2, {1, 0, 0}},
        {{2, 1, 8}, first2, {0, 0, 1}},
        {{1, 2, 3}, {0, 0, 1}, {0, 0, 0}},  // one tick: no pair
        {{5, 5, 5}, {0, 0, 0}, {0, 0, 0}},
    };
    db().exec("UPDATE [zuhe] SET [unslt] = -1 WHERE [idx] % 2 = 0");  // out rows get values too
    std::map<std::array<int, 3>, std::map<int, std::array<int, 3>>> byWeights;
    for (const PairCase& c : cases) {
        if (!byWeights.count(c.weights)) byWeights[c.weights] = values(c.weights);
        const int idx = idxOf(c.digits[0], c.digits[1], c.digits[2]);
        EXPECT_EQ(byWeights[c.weights][idx], c.ascendingEqualDescending)
            << c.digits[0] << c.digits[1] << c.digits[2] << " ticks " << c.weights[0]
            << c.weights[1] << c.weights[2];
    }
}

TEST_F(PairPages, WithEveryPositionTickedTheyAreTheHistoryStatistics) {
    for (const auto& [idx, v] : values({1, 1, 1})) {
        const DrawParams p = deriveDigitFields(digits[idx], std::nullopt);
        ASSERT_EQ(v, (std::array<int, 3>{p.Arrnum, p.Seqnum, p.Farrnum})) << idx;
    }
}

TEST_F(PairPages, FilterAndCountRunThroughTheRule) {
    const ConditionPage& ls = page("OptLs");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ls, ls.caption, rangeInputs("1", "2")));
    EXPECT_EQ(countIn(), 172);  // 90 + 90 rising pairs, 8 of them in both
    EXPECT_EQ(row(idxOf(5, 5, 5)).reason, "连顺号个数大小:0 保留1~2");
    EXPECT_EQ(row(idxOf(4, 5, 5)).unslt, kNo);

    // Counting: every failing row, in or out, with the reason appended.
    const ConditionPage& lt = page("OptLt");
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    ASSERT_TRUE(runPageCount(db(), "zuhe", lt, lt.caption, listInputs("0")));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 1").toInt(), 190);
    EXPECT_EQ(row(idxOf(5, 5, 5)).reason, "连顺号个数大小:0 保留1~2连同号个数大小:2 保留0");
    EXPECT_EQ(row(idxOf(4, 5, 5)).reason, "连同号个数大小:1 保留0");
    EXPECT_EQ(countIn(), 172);

    // With fewer than two ticks every value is 0: a keep range 1~2 takes every row out.
    resetAll(db(), "zuhe");
    PageInputs one = rangeInputs("1", "2");
    one.weights = {0, 1, 0};
    const ConditionPage& ns = page("OptNs");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ns, ns.caption, one));
    EXPECT_EQ(countIn(), 0);
}

}  // namespace
