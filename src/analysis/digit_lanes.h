#pragma once
// The geometry of frm3D's chart: the digits of each position over the draws as a ribbon on a
// lane of its own, the three lanes one behind the other on a floor seen in perspective from
// above, so that no lane covers another at any number of draws. The view paints what this
// computes; tests check it without painting.
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

// The three digits of every draw, oldest first: element n - 1 is draw n.
using DrawnDigits = std::vector<std::array<int, 3>>;

// A point of the chart's world: x along a lane (0 its left end, 1 its right end), y a digit's
// height (0 for the digit 0, 1 for 9), z the depth (0 the front edge of the floor).
struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Where the camera sees a world point, before the picture is fitted to the window: u to the
// right, v downwards.
QPointF projectUnfitted(Point3 point);

// The draws the lanes show, first to last inclusive, numbered from 1 (the oldest draw).
struct DrawSpan {
    int first = 1, last = 0;
    int count() const { return last >= first ? last - first + 1 : 0; }
    bool operator==(const DrawSpan&) const = default;
};

// Sizes of the texts the chart writes, in pixels of the font it writes them in.
struct LaneTextSizes {
    double lineHeight = 0;
    double digitInkHeight = 0;  // from the top of the tallest digit to the bottom of the lowest
    double digitWidth = 0;      // of the widest digit; draw numbers are digits only
    double legendWidth = 0;     // of the widest legend text
};

struct LaneLabel {
    QRectF box;  // the text is centred in it
    QString text;
};

struct DigitLane {
    int position = 0;       // 1 to 3
    QPolygonF wall;         // bottom left, bottom right, top right, top left
    QList<QLineF> grid;     // across the wall at each digit 0 to 9
    QList<QPointF> line;    // on the wall through the draws shown: a point per draw, or fewer
                            // where several share a pixel column
    QList<QPointF> edge;    // the ribbon's edge towards the camera, point for point
    QList<QPointF> points;  // every draw's point on the line
    QList<LaneLabel> digitLabels;  // left of the wall
    QRectF legendSwatch;           // the legend entry beside the lane: its colour
    LaneLabel legendText;          // and its name "第1位" to "第3位"
    QRectF bounds;                 // what the lane covers: its wall, the ribbon on it
};

struct DigitLanesLayout {
    DrawSpan span;
    QPolygonF floor;                 // under the three lanes
    std::array<DigitLane, 3> lanes;  // position 1 at the back (top) to position 3 at the front
    QList<QLineF> drawTicks;         // under the front lane
    QList<LaneLabel> drawLabels;     // the draw numbers under their ticks
    // Per labelled draw, from its tick up through the draw's point on every lane: the back
    // lanes are narrower, so a draw stands elsewhere on each.
    QList<QPolygonF> drawGuides;
    // The draws lie too close on the back lane for an eye to follow the line from draw to
    // draw: each draw's point is what shows its digit.
    bool crowded = false;
    double markRadius = 1;  // of each draw's mark, smaller where the draws lie closer
};

// Lays out the draws of `span` (inside 1 to draws.size()) in `area`.
DigitLanesLayout layoutDigitLanes(const DrawnDigits& draws, DrawSpan span, const QRectF& area,
                                  const LaneTextSizes& text);

// The lane whose room takes in screen height y; the front lane when none does.
const DigitLane& laneAt(const DigitLanesLayout& layout, double y);
// The draw shown at screen x along the lane, clamped into the layout's span.
int drawAtX(const DigitLanesLayout& layout, const DigitLane& lane, double x);

// Of points in order of x, the indexes a line one pixel wide through them needs: of every run
// of points in one pixel column its first, lowest, highest and last point, in their order.
QList<int> pixelColumnIndexes(const QList<QPointF>& points);
