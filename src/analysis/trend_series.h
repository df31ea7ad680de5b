#pragma once
// The single-parameter trend view's numbers: the vertical scale chosen from the largest
// value, and the values and issue labels of the latest 240 draws of one fig column.
#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

constexpr int kTrendWidth = 240;  // draws on the chart; x = 0 only starts the line
constexpr int kTrendLabels = 13;  // issue labels under x = 0, 20, ..., 240

struct TrendScale {
    int top;         // the value at the top edge
    int labels;      // value labels above "0"
    double spacing;  // twips between two value labels
    int step;        // value between two labels
    int green;       // distance between green lines and between white lines
    int firstWhite;  // y of the first white line
};

// The first row of the scale table whose bound the maximum does not exceed; the first row
// when there is no maximum (no draw, or no value in the column).
TrendScale trendScaleFor(std::optional<int> maximum);

struct TrendSeries {
    // Issue under x = 20i; empty where that draw does not exist.
    std::array<QString, kTrendLabels> issueLabels;
    // values[x] for x = 0 .. min(drawCount, 240): x = 0 the start of the line (the draw
    // before the window, or 0), then the draws in order. A draw without a readable value
    // repeats the value before it.
    std::vector<int> values;
    // Largest value of the draws at x = 1..240, nothing when none has a value.
    std::optional<int> maximum;
};

// `column` must be a column of fig (see figColumn). Throws DbError.
TrendSeries readTrendSeries(Database& history, const QString& column, int drawCount);
