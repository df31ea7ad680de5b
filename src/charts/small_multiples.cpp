/*
 * Turns a box's design and the per-draw arrays into line and dot marks in the box's own units,
 * with y growing downwards. boxMarks limits the draw count and takes the pulse or the trend path;
 * each path asks its range function which draws to show and places them relative to the first, so
 * x starts at 0. No state is kept between calls.
 */
#include "charts/small_multiples.h"

#include <algorithm>

namespace {
constexpr int kTrendSpan = 100;  // x runs 0..100: 101 draws
constexpr int kPulseColumns = 100;
constexpr double kPulseHeight = 1.2;
constexpr double kPulseTrue = 1.1;   // lower level
constexpr double kPulseFalse = 0.1;  // upper level
constexpr int kTrendDotWidth = 3;

ChartMarks trendMarks(const ChartBoxDesign& box, const ParamArrays& params, int drawCount) {
    ChartMarks marks;
    for (const GridLine& line : box.grid)
        marks.push_back(lineMark({0, line.y}, {100, line.y}, line.colour));
    const ShownDraws shown = trendBoxDraws(drawCount);
    // A count equal to top lands on y = 0 and a count of 0 on the bottom edge, because userHeight
    // is top as well.
    auto y = [&](int n) { return double(box.top - box.counts(params, n)); };
    // Stops before the last draw because each step reads draw n + 1; a single draw therefore
    // leaves only the grid.
    for (int n = shown.first; n < shown.last; ++n) {
        const double x = n - shown.first;
        marks.push_back(lineMark({x, y(n)}, {x + 1, y(n + 1)}, chart_colour::Blue));
        marks.push_back(dotMark({x + 1, y(n + 1)}, chart_colour::Blue, kTrendDotWidth));
    }
    return marks;
}

ChartMarks pulseMarks(const ChartBoxDesign& box, const ParamArrays& params, int drawCount) {
    ChartMarks marks;
    const ShownDraws shown = pulseBoxDraws(drawCount);
    for (int n = shown.first; n <= shown.last; ++n) {
        const double right = n - shown.first + 1;
        const bool value = box.flags(params, n);
        const double level = value ? kPulseTrue : kPulseFalse;
        marks.push_back(lineMark({right, level}, {right - 1, level}, chart_colour::Blue));
        // Element 0 of every array is No, so a first draw of Yes starts with an edge.
        if (value != box.flags(params, n - 1))
            marks.push_back(
                lineMark({right - 1, kPulseFalse}, {right - 1, kPulseTrue}, chart_colour::Blue));
    }
    return marks;
}
}  // namespace

double ChartBoxDesign::userHeight() const { return isPulse() ? kPulseHeight : top; }

// With 250 draws this gives 150..250, which is 101 points joined by 100 segments; with none it
// gives 1..0, which is empty.
ShownDraws trendBoxDraws(int drawCount) {
    return {std::max(1, drawCount - kTrendSpan), std::max(0, drawCount)};
}

// A draw fills a whole column here, hence the + 1: 250 draws give 151..250, exactly 100 columns.
ShownDraws pulseBoxDraws(int drawCount) {
    return {std::max(1, drawCount - kPulseColumns + 1), std::max(0, drawCount)};
}

ChartMarks boxMarks(const ChartBoxDesign& box, const ParamArrays& params, int drawCount) {
    drawCount = std::clamp(drawCount, 0, kMaxDraws);
    return box.isPulse() ? pulseMarks(box, params, drawCount) : trendMarks(box, params, drawCount);
}

// The name must match exactly, case included; the pointer refers into the shared list, so the
// caller must not delete it.
const SmallMultipleDesign* smallMultipleDesign(const QString& windowName) {
    for (const SmallMultipleDesign& design : smallMultipleDesigns())
        if (design.name == windowName) return &design;
    return nullptr;
}
