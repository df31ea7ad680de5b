// The digit-pattern pages, computed row by row over the ticked digits: the AC value over
// signed differences (OptAcz), the distinct digits (OptSzgs) and the repeated digit values
// (OptThs); with every position ticked each equals the history's Cpxnum, Casenum, Thsnum.
#include "workbench/conditions/pattern_pages.h"

#include "conditions_fixture.h"
#include "history/draw_record.h"

namespace {

const char* const kPatternPages[] = {"OptAcz", "OptSzgs", "OptThs"};

class PatternPages : public ConditionsTest {
  protected:
    // canshu of every row by idx after the page's computation with these ticks.
    std::map<int, int> values(const char* button, const std::array<int, 3>& weights,
                              const QString& table = "zuhe") {
        PageInputs in;
        in.weights = weights;
        const ConditionPage& p = page(button);
        db().exec(QString("UPDATE [%1] SET [canshu] = 77").arg(table));
        p.compute(db(), "[" + table + "]", p, in);
        std::map<int, int> result;
        QSqlQuery q = db().exec(QString("SELECT [idx], [canshu] FROM [%1]").arg(table));
        while (q.next()) result[q.value(0).toInt()] = q.value(1).toInt();
        return result;
    }
};

struct PatternCase {
    std::array<int, 3> digits, weights;
    std::array<int, 3> acDistinctRepeated;
};

TEST_F(PatternPages, ValuesOverTheTickedDigits) {
    const std::array<int, 3> all{1, 1, 1}, ends{1, 0, 1};
    const std::vector<PatternCase> cases = {
        {{1, 2, 3}, all, {2, 3, 0}},  // differences 1, 2, 1
        {{1, 3, 2}, all, {3, 3, 0}},  // 2, 1, -1: signed, not 2 as absolute ones would give
        {{1, 2, 1}, all, {3, 2, 1}},  // 1, 0, -1
        {{5, 5, 5}, all, {1, 1, 1}},  // three equal digits repeat one value
        {{3, 2, 1}, all, {2, 3, 0}},       {{5, 3, 5}, all, {3, 2, 1}},
        {{4, 9, 4}, ends, {1, 1, 1}},  // two ticks: one difference
        {{4, 4, 7}, ends, {1, 2, 0}},      {{2, 8, 6}, {0, 1, 0}, {0, 1, 0}},  // one tick
        {{7, 7, 7}, {0, 0, 0}, {0, 0, 0}},
    };
    db().exec("UPDATE [zuhe] SET [unslt] = -1 WHERE [idx] % 3 = 0");  // out rows get values too
    std::map<std::pair<int, std::array<int, 3>>, std::map<int, int>> computed;
    for (const PatternCase& c : cases) {
        const int idx = idxOf(c.digits[0], c.digits[1], c.digits[2]);
        for (int p = 0; p < 3; ++p) {
            auto& v = computed[{p, c.weights}];
            if (v.empty()) v = values(kPatternPages[p], c.weights);
            EXPECT_EQ(v[idx], c.acDistinctRepeated[p])
                << kPatternPages[p] << " " << c.digits[0] << c.digits[1] << c.digits[2] << " ticks "
                << c.weights[0] << c.weights[1] << c.weights[2];
        }
    }
}

TEST_F(PatternPages, WithEveryPositionTickedTheyAreTheHistoryStatistics) {
    std::array<std::map<int, int>, 3> v;
    for (int p = 0; p < 3; ++p) v[p] = values(kPatternPages[p], {1, 1, 1});
    std::array<std::map<int, int>, 3> distribution;
    for (const auto& [idx, d] : digits) {
        const DrawParams h = deriveDigitFields(d, std::nullopt);
        ASSERT_EQ((std::array<int, 3>{v[0][idx], v[1][idx], v[2][idx]}),
                  (std::array<int, 3>{h.Cpxnum, h.Casenum, h.Thsnum}))
            << d[0] << d[1] << d[2];
        for (int p = 0; p < 3; ++p) ++distribution[p][v[p][idx]];
    }
    EXPECT_EQ(distribution[0], (std::map<int, int>{{1, 10}, {2, 220}, {3, 770}}));
    EXPECT_EQ(distribution[1], (std::map<int, int>{{1, 10}, {2, 270}, {3, 720}}));
    EXPECT_EQ(distribution[2], (std::map<int, int>{{0, 720}, {1, 280}}));
}

TEST_F(PatternPages, ARowLoopSetsEveryRowOfTheOtherTables) {
    fillTable("zuheRead", 20);  // digits from idx: 0 0 1 .. 0 2 0
    const std::map<int, int> v = values("OptSzgs", {1, 1, 1}, "zuheRead");
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v.at(11), 2);                // 0 1 1
    EXPECT_EQ(v.at(12), 3);                // 0 1 2
    db().exec("DELETE FROM [zuheMoban]");  // a cleared template: nothing to compute
    EXPECT_TRUE(values("OptAcz", {1, 1, 1}, "zuheMoban").empty());
}

TEST_F(PatternPages, FilterAndCountRunThroughTheRule) {
    const ConditionPage& ac = page("OptAcz");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ac, ac.caption, rangeInputs("1", "2")));
    EXPECT_EQ(countIn(), 230);
    EXPECT_EQ(row(idxOf(1, 3, 2)).reason, "复杂度AC值大小:3 保留1~2");

    const ConditionPage& ths = page("OptThs");
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    ASSERT_TRUE(runPageCount(db(), "zuhe", ths, ths.caption, listInputs("1", false)));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 1").toInt(), 280);
    EXPECT_EQ(row(idxOf(1, 2, 1)).reason, "复杂度AC值大小:3 保留1~2同号个数大小:1 排除1");
    EXPECT_EQ(countIn(), 230);

    // The list is blank-separated: 12 matches neither 1 nor 2.
    const ConditionPage& szgs = page("OptSzgs");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", szgs, szgs.caption, listInputs("12")));
    EXPECT_EQ(countIn(), 0);
}

}  // namespace
