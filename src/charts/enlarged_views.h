#pragma once
// The enlarged charts of the sum, the digits and their deviation from 4.5: the newest 41
// draws (every draw when there are at most 40) over a box 41 units wide, with a value tag at
// every point. A value v lies at y = base - v; the base, the dot width and where the tags
// sit differ per chart and are given by its style.
#include <array>
#include <vector>

#include "analysis/moments.h"
#include "charts/chart_marks.h"
#include "common/state.h"

// Series by draw, index 0..N; index 0 holds no draw.
using DrawSeries = std::vector<double>;
using DrawTable = decltype(Module1::DrawDigits);

DrawSeries sumSeries(const ParamArrays& params, int drawCount);
DrawSeries digitSeries(const DrawTable& draws, int drawCount, int position);
DrawSeries deviationSeries(const ParamArrays& params, int drawCount, int position);
// Mean digit of positions 1..3 over every draw; 0 for an empty history. Index 0 unused.
std::array<double, 4> sampleMeans(const DrawTable& draws, int drawCount);

// Newest draws shown: first..last; draw n lies at x = n - first.
struct RecentDraws {
    int first = 1;
    int last = 0;
    bool operator==(const RecentDraws&) const = default;
};
RecentDraws recentDraws(int drawCount);

// Offsets of a tag's top from its point's y: above or below the point by the step to the
// next draw, and for the newest of 40 or more draws by the step from the draw before.
struct TagRule {
    double above, below;               // next draw not higher / higher
    double newestRising, newestOther;  // newest draw higher than the one before / not
};

struct EnlargedStyle {
    double base;  // y = base - value
    int dotWidth;
    TagRule tags;
    int decimals;  // of the tag texts
};
extern const EnlargedStyle kSumStyle;
extern const EnlargedStyle kDigitStyle;
extern const EnlargedStyle kDeviationStyle;

struct PlottedSeries {
    const DrawSeries* values;
    QRgb colour;
};
// For each pair of neighbouring shown draws: a line of width 1 per series in order, then a
// dot per series on the later draw. The oldest shown draw gets no dot.
ChartMarks recentMarks(const std::vector<PlottedSeries>& series, const EnlargedStyle& style);

// Tags of the shown draws: tag i for draw first + i when there are more than 40 draws, else
// tag n for draw n (tag 0 unused). The newest draw of 40 or more sits at Left 39 so it
// stays inside the box; with fewer than 40 draws it sits above its point.
TagRow recentTags(const DrawSeries& values, const EnlargedStyle& style);

struct EnlargedView {
    ChartMarks marks;
    TagRow tags;
};
// Sums in blue with their weighted trend line in green.
EnlargedView sumChartView(const DrawSeries& sums);
// One position's digits in blue, its trend line in green, a red line at the sample mean and
// a yellow one at the ideal mean, both drawn first.
EnlargedView positionChartView(const DrawSeries& digits, double sampleMean);
// One position's deviations in blue with their trend line in green.
EnlargedView deviationChartView(const DrawSeries& deviations);

// The three positions at once (white, blue, cyan), a tag row per position.
struct DigitOverview {
    ChartMarks marks;
    std::array<TagRow, 3> rows;  // positions 1..3
};
DigitOverview digitOverview(const std::array<DrawSeries, 3>& digits);
constexpr std::array<QRgb, 3> kPositionColours{chart_colour::White, chart_colour::Blue,
                                               chart_colour::Cyan};
