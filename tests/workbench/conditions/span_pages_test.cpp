// The span pages: largest minus smallest over the ticked positions of the digits (OptZf) or
// of their current omission counts (OptYlZf), each combination scored as the next draw; with
// every position ticked they are the history's intZfnum and YlZfnum. Their export columns.
#include "workbench/conditions/span_pages.h"

#include "conditions_fixture.h"
#include "history/draw_record.h"
#include "workbench/filter_state.h"

namespace {

class SpanPages : public ConditionsTest {
  protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        // A distinct count for every digit and position: 10 * digit + position.
        for (int d = 0; d <= 9; ++d)
            for (int p = 1; p <= 3; ++p) g.CurrentOmission[d][p] = int16_t(10 * d + p);
    }

    int valueOf(const char* button, const std::array<int, 3>& d, const std::array<int, 3>& w) {
        PageInputs in;
        in.weights = w;
        const ConditionPage& p = page(button);
        db().exec("UPDATE [zuhe] SET [canshu] = 77");
        p.compute(db(), "[zuhe]", p, in);
        return row(idxOf(d[0], d[1], d[2])).canshu;
    }
};

struct SpanCase {
    std::array<int, 3> digits, weights;
    int span, omissionSpan;
};

TEST_F(SpanPages, LargestMinusSmallestOverTheTickedPositions) {
    const std::vector<SpanCase> cases = {
        {{1, 2, 3}, {1, 1, 1}, 2, 22},  // counts 11, 22, 33
        {{9, 0, 4}, {1, 1, 1}, 9, 89},  // 91, 2, 43
        {{9, 0, 4}, {0, 1, 1}, 4, 41},
        {{5, 5, 5}, {1, 1, 1}, 0, 2},     // 51, 52, 53: each position has its own count
        {{7, 3, 8}, {0, 1, 0}, 0, 0},     // one tick
        {{7, 3, 8}, {0, 0, 0}, -9, -99},  // no tick: 0 minus the start of the smallest
    };
    db().exec("UPDATE [zuhe] SET [unslt] = -1 WHERE [idx] > 500");  // out rows get values too
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits[0] << c.digits[1] << c.digits[2] << " ticks "
                                        << c.weights[0] << c.weights[1] << c.weights[2]);
        EXPECT_EQ(valueOf("OptZf", c.digits, c.weights), c.span);
        EXPECT_EQ(valueOf("OptYlZf", c.digits, c.weights), c.omissionSpan);
    }
}

TEST_F(SpanPages, OmissionCountsAllAbove99MeasureFrom99) {
    g.CurrentOmission[7][1] = 120;
    g.CurrentOmission[0][2] = 130;
    g.CurrentOmission[8][3] = 150;
    EXPECT_EQ(valueOf("OptYlZf", {7, 0, 8}, {1, 1, 1}), 51);
    EXPECT_EQ(valueOf("OptYlZf", {7, 0, 8}, {1, 0, 1}), 51);
    EXPECT_EQ(valueOf("OptYlZf", {7, 0, 8}, {0, 0, 1}), 51);
    EXPECT_EQ(valueOf("OptYlZf", {7, 1, 8}, {1, 1, 1}), 150 - 12);
}

TEST_F(SpanPages, WithEveryPositionTickedTheyAreTheHistoryStatistics) {
    g.CurrentOmission[3][2] = 140;  // one count above 100 among the others
    const OmissionState omission = g.CurrentOmission;
    PageInputs in;
    const ConditionPage& zf = page("OptZf");
    const ConditionPage& ylzf = page("OptYlZf");
    std::map<int, int> spans, omissionSpans;
    zf.compute(db(), "[zuhe]", zf, in);
    for (const auto& [idx, d] : digits) spans[idx] = row(idx).canshu;
    ylzf.compute(db(), "[zuhe]", ylzf, in);
    for (const auto& [idx, d] : digits) {
        ASSERT_EQ(spans[idx], deriveDigitFields(d, std::nullopt).intZfnum) << idx;
        ASSERT_EQ(row(idx).canshu, deriveOmissionFields(d, omission).YlZfnum) << idx;
    }
}

TEST_F(SpanPages, FilterAndCountRunThroughTheRule) {
    const ConditionPage& zf = page("OptZf");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", zf, zf.caption, rangeInputs("0", "5")));
    EXPECT_EQ(countIn(), 580);  // 10 + 6s(10 - s) triples of each span s from 1 to 5
    EXPECT_EQ(row(idxOf(0, 7, 3)).reason, "振幅极差大小:7 保留0~5");

    resetAll(db(), "zuhe");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", zf, zf.caption, listInputs(" 7 8", false)));
    EXPECT_EQ(countIn(), 1000 - 126 - 96);
    EXPECT_EQ(row(idxOf(0, 7, 3)).reason, "振幅极差大小:7 排除 7 8");

    // No tick: every span is -9, and a list holding -9 finds every row.
    resetAll(db(), "zuhe");
    PageInputs none = listInputs("-9");
    none.weights = {0, 0, 0};
    ASSERT_TRUE(runPageFilter(db(), "zuhe", zf, zf.caption, none));
    EXPECT_EQ(countIn(), 1000);

    const ConditionPage& ylzf = page("OptYlZf");
    PageInputs count = rangeInputs("0", "9");
    count.weights = {0, 0, 0};
    ASSERT_TRUE(runPageCount(db(), "zuhe", ylzf, ylzf.caption, count));
    ASSERT_TRUE(runPageCount(db(), "zuhe", ylzf, ylzf.caption, count));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 2").toInt(), 1000);
    EXPECT_EQ(row(5).reason, QString("遗漏振幅大小:-99 保留0~9").repeated(2));
}

TEST_F(SpanPages, ExportColumnsRecomputeTheSpansOfTheRowsIn) {
    const ConditionPage& ds = page("OptDs");  // leaves its own values in canshu
    ASSERT_TRUE(runPageFilter(db(), "zuhe", ds, ds.caption, rangeInputs("3", "3")));
    PageInputs in;
    in.weights = {1, 0, 1};
    RecordingSink sink;
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptZf"), in, sink));
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptYlZf"), in, sink));
    in.weights = {0, 0, 0};
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptZf"), in, sink));
    ASSERT_TRUE(exportPageColumn(db(), "zuhe", page("OptYlZf"), in, sink));

    EXPECT_EQ(sink.headers, (QStringList{"振幅极差", "遗漏振幅", "振幅极差", "遗漏振幅"}));
    std::vector<int> spans, omissionSpans;
    for (const auto& [idx, d] : digits)  // ascending idx, every digit big
        if (d[0] > 4 && d[1] > 4 && d[2] > 4) {
            spans.push_back(std::abs(d[2] - d[0]));
            omissionSpans.push_back(std::abs(10 * (d[2] - d[0]) + 2));
        }
    ASSERT_EQ(spans.size(), 125u);
    EXPECT_EQ(sink.columns[0], spans);
    EXPECT_EQ(sink.columns[1], omissionSpans);
    EXPECT_EQ(sink.columns[2], std::vector<int>(125, -9));
    EXPECT_EQ(sink.columns[3], std::vector<int>(125, -99));
}

}  // namespace
