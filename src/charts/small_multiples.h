#pragma once
// The small-multiple chart windows as data: one descriptor per window (caption, menu item,
// size, boxes) and one per box (series, top value, grid, title and value labels), and the
// drawing of a box from the per-draw arrays. Trend boxes plot a count of the newest 101
// draws as a line with dots; pulse boxes plot a Yes/No statistic of the newest 100 draws as
// a two-level step line. Layout is in twips as designed.
#include <QString>
#include <cstdint>
#include <vector>

#include "charts/chart_marks.h"
#include "common/state.h"
#include "desktop/geometry.h"

using CountSeries = int16_t (*)(const ParamArrays&, int draw);
using FlagSeries = bool (*)(const ParamArrays&, int draw);

// A fixed label of a chart window; a point size of 0 keeps the window's font.
struct ChartText {
    QString caption;
    TwipsRect rect;
    double pointSize = 0;
};

struct GridLine {
    double y;
    QRgb colour;
};

struct ChartBoxDesign {
    QString name;  // "Picture3", or "Picture1(2)" where the boxes form an array
    TwipsRect rect;
    CountSeries counts = nullptr;  // a trend box
    FlagSeries flags = nullptr;    // a pulse box
    int top = 0;                   // a trend box's top value, also its user height
    std::vector<GridLine> grid;
    ChartText title;                // one character wide, read from top to bottom
    std::vector<ChartText> labels;  // value or level labels at the right
    bool opensSumChart = false;     // the sum box of Frmtec2

    bool isPulse() const { return flags != nullptr; }
    double userHeight() const;
};

struct SmallMultipleDesign {
    QString name;  // the window's system name
    QString caption;
    QString menuItem;  // the history analysis item that opens it
    int clientWidth = 0, clientHeight = 0;
    QString titleArray;  // control-array name of the title labels, empty for single labels
    std::vector<ChartBoxDesign> boxes;  // top to bottom
};

// Every small-multiple window, in the order of the analysis menus.
const std::vector<SmallMultipleDesign>& smallMultipleDesigns();
const SmallMultipleDesign* smallMultipleDesign(const QString& windowName);

// Draws a box shows: first..last (empty when last < first).
struct ShownDraws {
    int first = 1;
    int last = 0;
    bool operator==(const ShownDraws&) const = default;
};
// Trend boxes: the newest 101 draws, draw n at x = n - first.
ShownDraws trendBoxDraws(int drawCount);
// Pulse boxes: the newest 100 draws, draw n in the column between x = n - first and n - first + 1.
ShownDraws pulseBoxDraws(int drawCount);

// Everything the box shows at activation: grid, then the series (lines of width 1 joining
// neighbouring draws, a dot of width 3 on every draw but the oldest shown), or the pulse
// strokes and edges of width 1.
ChartMarks boxMarks(const ChartBoxDesign& box, const ParamArrays& params, int drawCount);
