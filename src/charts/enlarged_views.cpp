/*
 * Turns the draw history into lists of marks and tags for the enlarged charts; nothing here
 * touches a widget. A window copies one column of the history into a DrawSeries and passes it to a
 * view function, which hands it to recentMarks and recentTags, the single-series views adding a
 * weighted trend line to the marks. Both helpers take their range from recentDraws and their base
 * from the same style, so a tag stays with its point. Slot 0 of a series is a filler: a series of
 * size s covers draws 1..s-1.
 */
#include "charts/enlarged_views.h"

#include <algorithm>

#include "charts/trend_line.h"

namespace {
constexpr int kSpan = 40;  // x runs 0..40
constexpr int kNewestLeft = 39;

// A negative count becomes 0, so the series builders return just the filler slot; unclamped, -5 +
// 1 would turn into a huge vector size.
int clampCount(int drawCount) { return std::clamp(drawCount, 0, kMaxDraws); }

DrawSeries toSeries(const std::vector<int16_t>& values) {
    return DrawSeries(values.begin(), values.end());
}

// Without decimals the value is cut, not rounded, which loses nothing for whole sums and digits.
QString tagText(double value, int decimals) {
    return decimals == 0 ? QString::number(static_cast<int>(value))
                         : QString::number(value, 'f', decimals);
}
}  // namespace

// y grows downwards, so negative offsets lift a tag: a sum of 27 lies at y 43 and its raised tag
// at 41.8.
const EnlargedStyle kSumStyle{70, 4, {-1.2, 0.2, -1.2, 0.2}, 0};
const EnlargedStyle kDigitStyle{9, 3, {-0.2, 0, 0, 0.5}, 0};
// A deviation of 0 lies at y 4.5, one of +2 at 2.5.
const EnlargedStyle kDeviationStyle{4.5, 4, {-0.5, 0.5, -0.5, 0.5}, 1};

DrawSeries sumSeries(const ParamArrays& params, int drawCount) {
    DrawSeries series(clampCount(drawCount) + 1, 0);
    for (size_t n = 1; n < series.size(); ++n) series[n] = params.ParamSumnum[n];
    return series;
}

DrawSeries digitSeries(const DrawTable& draws, int drawCount, int position) {
    DrawSeries series(clampCount(drawCount) + 1, 0);
    for (size_t n = 1; n < series.size(); ++n) series[n] = draws[n][position];
    return series;
}

DrawSeries deviationSeries(const ParamArrays& params, int drawCount, int position) {
    DrawSeries series(clampCount(drawCount) + 1, 0);
    for (size_t n = 1; n < series.size(); ++n) series[n] = params.IdealDeviation[n][position];
    return series;
}

std::array<double, 4> sampleMeans(const DrawTable& draws, int drawCount) {
    std::array<double, 4> means{};
    const int count = clampCount(drawCount);
    // With no draws the inner loop never runs, so nothing is divided by a count of 0.
    for (int p = 1; p <= 3; ++p)
        for (int n = 1; n <= count; ++n) means[p] += double(draws[n][p]) / count;
    return means;
}

RecentDraws recentDraws(int drawCount) {
    const int count = clampCount(drawCount);
    // 100 draws give 60..100, which is 41 points at x 0..40; 40 draws give 1..40; no draws give
    // 1..0, which the loops below treat as empty.
    return {count > kSpan ? count - kSpan : 1, count};
}

ChartMarks recentMarks(const std::vector<PlottedSeries>& series, const EnlargedStyle& style) {
    ChartMarks marks;
    if (series.empty()) return marks;
    // The first series sets the range for all, so the others must reach the same last index.
    const RecentDraws shown = recentDraws(int(series.front().values->size()) - 1);
    auto at = [&](const PlottedSeries& s, int n) {
        return QPointF(n - shown.first, style.base - (*s.values)[n]);
    };
    // Each step reads draws n and n + 1, so it ends one short of the last; a single draw yields no
    // marks.
    for (int n = shown.first; n < shown.last; ++n) {
        for (const PlottedSeries& s : series)
            marks.push_back(lineMark(at(s, n), at(s, n + 1), s.colour));
        for (const PlottedSeries& s : series)
            marks.push_back(dotMark(at(s, n + 1), s.colour, style.dotWidth));
    }
    return marks;
}

TagRow recentTags(const DrawSeries& values, const EnlargedStyle& style) {
    TagRow tags;
    const int count = int(values.size()) - 1;
    const RecentDraws shown = recentDraws(count);
    const TagRule& rule = style.tags;
    for (int n = shown.first; n <= shown.last; ++n) {
        const int index = count > kSpan ? n - shown.first : n;
        const double y = style.base - values[n];
        ValueTag& tag = tags[index];
        tag = {true, tagText(values[n], style.decimals), double(n - shown.first), y + rule.above};
        if (n < shown.last) {
            // Digits 3 then 7 put the first tag's top at y 6, level with its point; 3 then 1 lift
            // it to 5.8.
            tag.top = y + (values[n + 1] > values[n] ? rule.below : rule.above);
        } else if (count >= kSpan) {
            tag.left = kNewestLeft;
            // At least 40 draws exist here, so draw n - 1 is a real one and not the filler.
            tag.top = y + (values[n] > values[n - 1] ? rule.newestRising : rule.newestOther);
        }
    }
    return tags;
}

EnlargedView sumChartView(const DrawSeries& sums) {
    // The marks are built through pointers to the series, so the trend has to be a named local
    // that lives until recentMarks returns.
    const DrawSeries trend = toSeries(weightedTrendLine(sums));
    return {recentMarks({{&sums, chart_colour::Blue}, {&trend, chart_colour::Green}}, kSumStyle),
            recentTags(sums, kSumStyle)};
}

EnlargedView positionChartView(const DrawSeries& digits, double sampleMean) {
    const DrawSeries trend = toSeries(weightedTrendLine(digits));
    const double base = kDigitStyle.base;
    // The mean lines cross the full 0..40 even when fewer draws are shown; a sample mean of 4 lies
    // at y 5.
    ChartMarks marks{
        lineMark({0, base - sampleMean}, {kSpan, base - sampleMean}, chart_colour::Red),
        lineMark({0, base - kIdealMean}, {kSpan, base - kIdealMean}, chart_colour::Yellow)};
    const ChartMarks lines =
        recentMarks({{&digits, chart_colour::Blue}, {&trend, chart_colour::Green}}, kDigitStyle);
    marks.insert(marks.end(), lines.begin(), lines.end());
    return {marks, recentTags(digits, kDigitStyle)};
}

EnlargedView deviationChartView(const DrawSeries& deviations) {
    const DrawSeries trend = toSeries(weightedTrendLine(deviations));
    return {recentMarks({{&deviations, chart_colour::Blue}, {&trend, chart_colour::Green}},
                        kDeviationStyle),
            recentTags(deviations, kDeviationStyle)};
}

DigitOverview digitOverview(const std::array<DrawSeries, 3>& digits) {
    DigitOverview view;
    std::vector<PlottedSeries> series;
    for (int p = 0; p < 3; ++p) {
        // This points into the caller's array, where slot p holds position p + 1.
        series.push_back({&digits[p], kPositionColours[p]});
        view.rows[p] = recentTags(digits[p], kDigitStyle);
    }
    view.marks = recentMarks(series, kDigitStyle);
    return view;
}
