// The enlarged charts: the newest 41 draws, lines and dots per segment, the tag rule with the
// newest draw's place, the mean lines, the sample means and the deviation texts.
#include "charts/enlarged_views.h"

#include "charts/trend_line.h"
#include "charts_fixture.h"

namespace {

// Element 0 is a placeholder, so the first value lands at index 1 and an index equals its draw
// number: seriesOf({3, 8}) is {0, 3, 8}.
DrawSeries seriesOf(const std::vector<double>& values) {
    DrawSeries x{0};
    x.insert(x.end(), values.begin(), values.end());
    return x;
}

// Returns the indexes in ascending order, so a result can be compared directly with a literal list
// or with range().
std::vector<int> visibleTags(const TagRow& row) {
    std::vector<int> shown;
    for (int i = 0; i < kTagCount; ++i)
        if (row[i].visible) shown.push_back(i);
    return shown;
}

std::vector<int> range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
}

using EnlargedViewsTest = ChartsTest;

// Each pair is the first and last draw shown. An empty history gives {1, 0}, a range whose end
// lies before its start, so a loop over it never runs. Past 41 draws the start moves along: 65 -
// 40 = 25.
TEST(EnlargedViews, RecentDraws) {
    const struct {
        int n;
        RecentDraws shown;
    } cases[] = {{0, {1, 0}},   {1, {1, 1}},    {40, {1, 40}},
                 {41, {1, 41}}, {65, {25, 65}}, {4096, {4056, 4096}}};
    for (const auto& c : cases) EXPECT_EQ(recentDraws(c.n), c.shown) << c.n;
}

// Up to 40 draws, tag n belongs to draw n and tag 0 stays hidden. From 41 draws on, all 41 tags
// are in use and tag 0 takes the oldest draw shown.
TEST(EnlargedViews, WhichTagsShow) {
    const struct {
        int n;
        std::vector<int> tags;
    } cases[] = {{0, {}},
                 {1, {1}},
                 {2, {1, 2}},
                 {39, range(1, 39)},
                 {40, range(1, 40)},
                 {41, range(0, 40)},
                 {4096, range(0, 40)}};
    for (const auto& c : cases) {
        // The parentheses matter: they build n + 1 elements of value 5, element 0 included, where
        // braces would build a series of two elements.
        const TagRow row = recentTags(DrawSeries(c.n + 1, 5), kDigitStyle);
        EXPECT_EQ(visibleTags(row), c.tags) << c.n;
    }
}

TEST(EnlargedViews, TagPlaces) {
    // Digits 3 5 5 2 ...: a rise puts the tag below its point, a level or a fall above it.
    const DrawSeries digits = seriesOf({3, 5, 5, 2});
    const TagRow row = recentTags(digits, kDigitStyle);
    // The digit scale runs downwards from 9, so digit 3 lies at 9 - 3 = 6. Left is 0 because draw
    // 1 starts at the left edge.
    EXPECT_EQ(row[1], (ValueTag{true, "3", 0, 6})) << "rise to 5: below, Top = 9 - 3";
    EXPECT_EQ(row[2].top, 4 - 0.2) << "equal next: above";
    EXPECT_EQ(row[3].top, 4 - 0.2) << "fall: above";
    EXPECT_EQ(row[4], (ValueTag{true, "2", 3, 7 - 0.2})) << "newest of fewer than 40: above";

    const DrawSeries sums = seriesOf({10, 12});
    // The sum scale is 70 high: 70 - 10 = 60, and the rise to 12 moves the tag down by 0.2.
    EXPECT_EQ(recentTags(sums, kSumStyle)[1].top, 60 + 0.2);
    const DrawSeries deviations = seriesOf({-0.5, -4.5});
    const TagRow dev = recentTags(deviations, kDeviationStyle);
    // Deviations are measured from 4.5: 4.5 - (-0.5) = 5, and the fall to -4.5 lifts the tag by
    // 0.5.
    EXPECT_EQ(dev[1], (ValueTag{true, "-0.5", 0, 5 - 0.5}));
    EXPECT_EQ(dev[2].text, "-4.5");
    EXPECT_EQ(recentTags(seriesOf({0.5}), kDeviationStyle)[1].text, "0.5");
}

// Tag 40 has no next draw to compare with, so its place depends on the draw before it. For sums a
// rise lifts it by 1.2 and a fall lowers it by 0.2, the reverse of the other tags.
TEST(EnlargedViews, NewestTagOfFortyOrMore) {
    struct Case {
        const char* what;
        const EnlargedStyle* style;
        double before, newest, top;
    };
    const Case cases[] = {
        {"digit rises", &kDigitStyle, 3, 4, 9 - 4},
        {"digit repeats", &kDigitStyle, 4, 4, 9 - 4 + 0.5},
        {"sum rises", &kSumStyle, 10, 11, 70 - 11 - 1.2},
        {"sum falls", &kSumStyle, 11, 10, 70 - 10 + 0.2},
        {"deviation rises", &kDeviationStyle, 0.5, 1.5, 4.5 - 1.5 - 0.5},
        {"deviation level", &kDeviationStyle, 0.5, 0.5, 4.5 - 0.5 + 0.5},
    };
    // With 40 draws the newest point is at x = 39, with more it is at x = 40, yet the tag's left
    // is 39 in both cases.
    for (int count : {40, 41, 4096}) {
        for (const Case& c : cases) {
            DrawSeries x(count + 1, 0);
            x[count - 1] = c.before;
            x[count] = c.newest;
            const ValueTag tag = recentTags(x, *c.style)[40];
            EXPECT_EQ(tag.left, 39) << c.what << " " << count;
            EXPECT_DOUBLE_EQ(tag.top, c.top) << c.what << " " << count;
        }
    }
}

TEST(EnlargedViews, SixtyFiveDrawsShowDraws25To65) {
    DrawSeries x(66, 0);
    // The digits repeat every ten draws, so a tag's text reveals its draw: tag i shows draw 25 +
    // i, and tag 39 shows draw 64.
    for (int n = 1; n <= 65; ++n) x[n] = n % 10;
    const TagRow row = recentTags(x, kDigitStyle);
    EXPECT_EQ(row[0].text, "5") << "draw 25";
    EXPECT_EQ(row[0].top, 9 - 5) << "draw 26 is higher";
    EXPECT_EQ(row[39].text, "4") << "draw 64";
}

TEST(EnlargedViews, SumChartLinesDotsAndTrend) {
    const EnlargedView view = sumChartView(seriesOf({3, 8}));
    // Two draws make one segment, and a segment has four marks: the blue value line, the green
    // trend line, then a dot at the right end of each. A single draw has no segment and leaves the
    // box empty.
    ASSERT_EQ(view.marks.size(), 4u);
    EXPECT_EQ(view.marks[0], lineMark({0, 67}, {1, 62}, chart_colour::Blue));
    EXPECT_EQ(view.marks[1], lineMark({0, 67}, {1, 64}, chart_colour::Green)) << "T(2) = 19 / 3";
    EXPECT_EQ(view.marks[2], dotMark({1, 62}, chart_colour::Blue, 4));
    EXPECT_EQ(view.marks[3], dotMark({1, 64}, chart_colour::Green, 4));
    EXPECT_TRUE(sumChartView(seriesOf({27})).marks.empty());
    EXPECT_TRUE(sumChartView(DrawSeries{0}).marks.empty());
}

TEST(EnlargedViews, TrendOfTheLeftmostPointUsesEarlierDraws) {
    DrawSeries sums(4097, 0);
    for (int n = 1; n <= 4096; ++n) sums[n] = n % 28;
    const EnlargedView view = sumChartView(sums);
    ASSERT_EQ(view.marks.size(), 160u);
    // Draw 4056 has the sum 24, and its ten-draw window holds 15 to 24, which gives 1155 / 55 =
    // 21. A trend started afresh at the left edge would give 24 instead.
    const int16_t trend4056 = weightedTrendLine(sums)[4056];
    EXPECT_EQ(view.marks[1].from, QPointF(0, 70 - trend4056));
    // The 40 segments have four marks each, so mark 39 * 4 = 156 is the blue line of the last
    // segment.
    EXPECT_EQ(view.marks[156].to, QPointF(40, 70 - 4096 % 28));
}

TEST(EnlargedViews, PositionChartDrawsMeansFirst) {
    const EnlargedView view = positionChartView(seriesOf({3, 5, 7}), 5);
    // The two mean lines span the full width whatever the number of draws, and three draws add two
    // segments of four marks. Mark 4 is therefore the first blue dot.
    ASSERT_EQ(view.marks.size(), 2u + 2 * 4);
    EXPECT_EQ(view.marks[0], lineMark({0, 4}, {40, 4}, chart_colour::Red));
    EXPECT_EQ(view.marks[1], lineMark({0, 4.5}, {40, 4.5}, chart_colour::Yellow));
    EXPECT_EQ(view.marks[4].colour, chart_colour::Blue);
    EXPECT_EQ(view.marks[4].width, 3);
    const EnlargedView empty = positionChartView(DrawSeries{0}, 0);
    ASSERT_EQ(empty.marks.size(), 2u);
    EXPECT_EQ(empty.marks[0].from.y(), 9) << "the mean of no draws lies on the bottom edge";
}

TEST(EnlargedViews, DeviationChartMapsDigitsOntoTheBox) {
    const EnlargedView view = deviationChartView(seriesOf({-4.5, 4.5}));
    ASSERT_EQ(view.marks.size(), 4u);
    EXPECT_EQ(view.marks[0], lineMark({0, 9}, {1, 0}, chart_colour::Blue));
    // The trend starts at -4, since -4.5 is rounded to even when stored, so y is 8.5. The next
    // value is (-4 + 9) / 3, rounded to 2, so y is 2.5.
    EXPECT_EQ(view.marks[1], lineMark({0, 4.5 + 4}, {1, 4.5 - 2}, chart_colour::Green));
    EXPECT_EQ(view.marks[2].width, 4);
}

TEST_F(EnlargedViewsTest, SeriesFromTheHistory) {
    setHistory({309, 540, 781});
    EXPECT_EQ(sampleMeans(g.DrawDigits, 3)[1], 5) << "3, 5, 7";
    // With no draws the mean is 0 rather than the result of a division by zero.
    EXPECT_EQ(sampleMeans(g.DrawDigits, 0)[2], 0);
    EXPECT_EQ(digitSeries(g.DrawDigits, 3, 2), seriesOf({0, 4, 8}));
    EXPECT_EQ(sumSeries(g.Params, 3), seriesOf({12, 9, 16}));
    // The third digits 9, 0 and 1, each less 4.5.
    EXPECT_EQ(deviationSeries(g.Params, 3, 3), seriesOf({4.5, -4.5, -3.5}));
}

TEST(EnlargedViews, DigitOverviewColoursAndRows) {
    const std::array<DrawSeries, 3> digits{seriesOf({1, 2}), seriesOf({3, 4}), seriesOf({5, 6})};
    const DigitOverview view = digitOverview(digits);
    // One segment for three positions: the lines take marks 0 to 2, and the dots follow in the
    // same order of positions, so mark 3 is the first position's dot.
    ASSERT_EQ(view.marks.size(), 6u);
    EXPECT_EQ(view.marks[0].colour, chart_colour::White);
    EXPECT_EQ(view.marks[2].colour, chart_colour::Cyan);
    EXPECT_EQ(view.marks[3], dotMark({1, 7}, chart_colour::White, 3));
    EXPECT_EQ(view.rows[2][2].text, "6");
}

}  // namespace
