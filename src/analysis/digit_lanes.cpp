#include "analysis/digit_lanes.h"

#include <algorithm>
#include <cmath>

#include "analysis/axis_label_step.h"

namespace {
// The world: three lanes one wall high, one behind the other, seen by a camera high above
// the front edge and far in front of it. Camera height and lane spacing are chosen so that
// each wall clears the one behind it on screen by about a fifth of the front wall's height,
// while the back lane keeps three quarters of the front lane's size. A lane's line
// runs on its wall, where the grid gives its digits, from the digit 0 at the wall's foot to
// the digit 9 at its top; the ribbon is the line's depth towards the camera, so on screen it
// hangs below the line.
constexpr double kCameraDistance = 10;
constexpr double kCameraHeight = 12;
constexpr double kLaneSpacing = 1.5;
constexpr double kRibbonDepth = 0.1;
constexpr double kBackWall = 2 * kLaneSpacing + kRibbonDepth;
constexpr double kWallHeight = 1;

// Draws closer than this on the back lane make a line no eye can follow from draw to draw.
constexpr double kLeastFollowedSpacing = 3;
// A draw's mark takes at most a third of the room between draws, and never more than this.
constexpr double kLargestMark = 3.5;
// At most this many steps between labelled draws.
constexpr int kDrawLabelSteps = 10;
// Digit labels one above the other keep at least this many pixels between their digits.
constexpr double kDigitLabelGap = 2;

double wallDepth(int position) { return (3 - position) * kLaneSpacing + kRibbonDepth; }

double heightOfDigit(int digit) { return digit / 9.0; }

// Maps the camera's picture onto the plot rectangle, the front lane filling its width and
// the three lanes its height.
class Fit {
  public:
    explicit Fit(const QRectF& plot) : plot_(plot) {
        const QPointF frontLeft = projectUnfitted({0, 0, 0});
        const QPointF frontRight = projectUnfitted({1, 0, 0});
        const QPointF backTop = projectUnfitted({0, kWallHeight, kBackWall});
        u0_ = frontLeft.x();
        du_ = frontRight.x() - frontLeft.x();
        v0_ = backTop.y();
        dv_ = frontLeft.y() - backTop.y();
    }
    QPointF operator()(Point3 point) const {
        const QPointF p = projectUnfitted(point);
        return {plot_.left() + (p.x() - u0_) / du_ * plot_.width(),
                plot_.top() + (p.y() - v0_) / dv_ * plot_.height()};
    }

  private:
    QRectF plot_;
    double u0_ = 0, du_ = 1, v0_ = 0, dv_ = 1;
};

QPolygonF quad(const Fit& fit, Point3 a, Point3 b, Point3 c, Point3 d) {
    return QPolygonF({fit(a), fit(b), fit(c), fit(d)});
}

// A text box of the given size centred on `at`.
QRectF boxAround(QPointF at, double width, double height) {
    return {at.x() - width / 2, at.y() - height / 2, width, height};
}

// The digits labelled on every wall alike: every one, every third, 0 and 9 or only 0, the
// most that leave room between any two labels.
void placeDigitLabels(DigitLanesLayout& layout, const Fit& fit, const LaneTextSizes& text,
                      double pad) {
    for (int step : {1, 3, 9, 10}) {
        QList<QRectF> taken;
        bool apart = true;
        for (DigitLane& lane : layout.lanes) {
            lane.digitLabels.clear();
            for (int d = 0; d <= 9; d += step) {
                const QPointF end = fit({0, heightOfDigit(d), wallDepth(lane.position)});
                const QRectF box(end.x() - pad - text.digitWidth, end.y() - text.digitInkHeight / 2,
                                 text.digitWidth, text.digitInkHeight);
                const QRectF room = box.adjusted(0, -kDigitLabelGap / 2, 0, kDigitLabelGap / 2);
                apart =
                    apart && std::none_of(taken.begin(), taken.end(), [&room](const QRectF& other) {
                        return other.intersects(room);
                    });
                taken.append(room);
                lane.digitLabels.append({box, QString::number(d)});
            }
        }
        if (apart) return;
    }
}

void placeRibbon(DigitLane& lane, const Fit& fit, const DrawnDigits& draws, DrawSpan span,
                 double wall) {
    QList<QPointF> line, edge;
    line.reserve(span.count());
    edge.reserve(span.count());
    // The ribbon never hangs below the digit 0, where a reader would take its edge for a
    // digit less than 0: under the lowest digits it is cut off there.
    const double zero = fit({0, heightOfDigit(0), wall}).y();
    for (int n = span.first; n <= span.last; ++n) {
        const double x = (n - span.first + 0.5) / span.count();
        const double y = heightOfDigit(draws[n - 1][lane.position - 1]);
        line.append(fit({x, y, wall}));
        // Straight below the line: nearer the camera it would spread past the wall's ends.
        edge.append({line.back().x(), std::min(fit({x, y, wall - kRibbonDepth}).y(), zero)});
    }
    lane.points = line;
    for (int i : pixelColumnIndexes(line)) {
        lane.line.append(line[i]);
        lane.edge.append(edge[i]);
    }
}

void placeDrawLabels(DigitLanesLayout& layout, const Fit& fit, const LaneTextSizes& text,
                     double pad, const QRectF& area) {
    const DrawSpan span = layout.span;
    if (span.count() == 0) return;
    const QRectF front = layout.lanes[2].wall.boundingRect();
    const double slot = front.width() / span.count();
    const double labelWidth = QString::number(span.last).size() * text.digitWidth + 2 * pad;
    const int step = std::max(wholeLabelStep(labelWidth / slot, 1),
                              wholeLabelStep(span.count(), kDrawLabelSteps));
    for (int n = (span.first + step - 1) / step * step; n <= span.last; n += step) {
        // Under the draw's point on the front wall, from the floor's front edge down.
        const double x = (n - span.first + 0.5) / span.count();
        const QPointF at(fit({x, 0, wallDepth(3)}).x(), fit({0, 0, 0}).y());
        layout.drawTicks.append(QLineF(at, at + QPointF(0, pad)));
        // Up each wall through the draw's point, across the floor to the next wall's.
        QPolygonF guide({at});
        for (int p = 3; p >= 1; --p)
            guide << fit({x, 0, wallDepth(p)}) << fit({x, kWallHeight, wallDepth(p)});
        layout.drawGuides.append(guide);
        QRectF box(at.x() - labelWidth / 2, at.y() + pad, labelWidth, text.lineHeight);
        box.moveLeft(std::clamp(box.left(), area.left(), area.right() - box.width()));
        layout.drawLabels.append({box, QString::number(n)});
    }
}
}  // namespace

QPointF projectUnfitted(Point3 point) {
    const double scale = 1 / (point.z + kCameraDistance);
    return {(point.x - 0.5) * scale, (kCameraHeight - point.y) * scale};
}

DigitLanesLayout layoutDigitLanes(const DrawnDigits& draws, DrawSpan span, const QRectF& area,
                                  const LaneTextSizes& text) {
    DigitLanesLayout layout;
    layout.span = {std::max(span.first, 1), std::min<int>(span.last, int(draws.size()))};
    const double pad = std::max(3.0, std::round(text.lineHeight / 4));
    const double swatch = std::round(text.lineHeight * 0.7);
    const QRectF plot =
        area.adjusted(text.digitWidth + 2 * pad, pad + text.lineHeight / 2,
                      -(swatch + text.legendWidth + 4 * pad), -(text.lineHeight + 2 * pad));
    const Fit fit(plot.isValid() ? plot : QRectF(plot.topLeft(), QSizeF(1, 1)));
    layout.floor = quad(fit, {0, 0, 0}, {1, 0, 0}, {1, 0, kBackWall}, {0, 0, kBackWall});

    const double backSlot = (fit({1, 0, kBackWall}).x() - fit({0, 0, kBackWall}).x()) /
                            std::max(layout.span.count(), 1);
    layout.crowded = backSlot < kLeastFollowedSpacing;
    layout.markRadius = std::clamp(backSlot / 3, 1.0, kLargestMark);
    for (int p = 1; p <= 3; ++p) {
        DigitLane& lane = layout.lanes[p - 1];
        lane.position = p;
        const double wall = wallDepth(p);
        lane.wall =
            quad(fit, {0, 0, wall}, {1, 0, wall}, {1, kWallHeight, wall}, {0, kWallHeight, wall});
        for (int d = 0; d <= 9; ++d)
            lane.grid.append(
                QLineF(fit({0, heightOfDigit(d), wall}), fit({1, heightOfDigit(d), wall})));
        lane.bounds = lane.wall.boundingRect();
        placeRibbon(lane, fit, draws, layout.span, wall);
        const double middle = lane.wall.boundingRect().center().y();
        lane.legendSwatch =
            boxAround({plot.right() + 2 * pad + swatch / 2, middle}, swatch, swatch);
        lane.legendText = {QRectF(lane.legendSwatch.right() + pad, middle - text.lineHeight / 2,
                                  text.legendWidth, text.lineHeight),
                           QStringLiteral("第%1位").arg(p)};
    }
    placeDigitLabels(layout, fit, text, pad);
    placeDrawLabels(layout, fit, text, pad, area);
    return layout;
}

const DigitLane& laneAt(const DigitLanesLayout& layout, double y) {
    for (const DigitLane& lane : layout.lanes)
        if (y >= lane.bounds.top() && y <= lane.bounds.bottom()) return lane;
    return layout.lanes[2];
}

int drawAtX(const DigitLanesLayout& layout, const DigitLane& lane, double x) {
    const DrawSpan span = layout.span;
    if (span.count() == 0) return span.first;
    const QRectF wall = lane.wall.boundingRect();
    const double along = (x - wall.left()) / wall.width();
    return std::clamp(span.first + int(std::floor(along * span.count())), span.first, span.last);
}

QList<int> pixelColumnIndexes(const QList<QPointF>& points) {
    QList<int> kept;
    for (int start = 0; start < points.size();) {
        const double column = std::floor(points[start].x());
        int end = start, lowest = start, highest = start;
        while (end + 1 < points.size() && std::floor(points[end + 1].x()) == column) {
            ++end;
            if (points[end].y() < points[lowest].y()) lowest = end;
            if (points[end].y() > points[highest].y()) highest = end;
        }
        QList<int> run = {start, lowest, highest, end};
        std::sort(run.begin(), run.end());
        run.erase(std::unique(run.begin(), run.end()), run.end());
        kept.append(run);
        start = end + 1;
    }
    return kept;
}
