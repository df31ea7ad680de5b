/*
 * Paints the lanes and turns mouse drags into a narrower span of draws. No layout is kept:
 * painting and the end of a drag each compute one from the draws, the span, the widget's size and
 * its font, so a drag is measured against the same geometry that is painted. The mouse handlers
 * change only the span and the drag state and ask for a repaint. The helpers each paint one layer
 * and set the pen and brush they need, so the order of calls in paintEvent decides what covers
 * what.
 */
#include "analysis/digit_lanes_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Shorter drags are clicks: they leave the draws shown as they are.
constexpr int kLeastDrag = 3;

LaneTextSizes textSizes(const QFontMetricsF& metrics) {
    LaneTextSizes sizes;
    sizes.lineHeight = metrics.height();
    sizes.digitInkHeight = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
    for (char digit = '0'; digit <= '9'; ++digit)
        sizes.digitWidth = std::max(sizes.digitWidth, metrics.horizontalAdvance(QChar(digit)));
    // layoutDigitLanes writes the legend from this same pattern; change both together, or the
    // measured width no longer fits the text.
    for (int p = 1; p <= 3; ++p)
        sizes.legendWidth = std::max(
            sizes.legendWidth, metrics.horizontalAdvance(QStringLiteral("第%1位").arg(p)) + 1);
    return sizes;
}

QColor mixed(QColor colour, QColor other, double share) {
    return QColor::fromRgbF(colour.redF() * (1 - share) + other.redF() * share,
                            colour.greenF() * (1 - share) + other.greenF() * share,
                            colour.blueF() * (1 - share) + other.blueF() * share);
}

// A crowded ribbon is pale so that the points, one per draw, show which digits came where.
void paintBand(QPainter& painter, const DigitLane& lane, const DigitLanesLayout& layout) {
    // Thousands of pixel-sized shapes: smoothing their edges costs time and shows nothing.
    painter.setRenderHint(QPainter::Antialiasing, !layout.crowded);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mixed(DigitLanesView::positionColour(lane.position), Qt::white,
                           layout.crowded ? 0.75 : 0.45));
    // One quad per pair of neighbouring points, relying on edge matching line point for point.
    // Four points give three quads; a single draw gives none and shows only as its mark.
    for (qsizetype i = 0; i + 1 < lane.line.size(); ++i)
        painter.drawPolygon(
            QPolygonF({lane.line[i], lane.line[i + 1], lane.edge[i + 1], lane.edge[i]}));
    painter.setRenderHint(QPainter::Antialiasing);
}

void paintLine(QPainter& painter, const DigitLane& lane, const DigitLanesLayout& layout) {
    const QColor colour = DigitLanesView::positionColour(lane.position);
    painter.setRenderHint(QPainter::Antialiasing, !layout.crowded);
    painter.setBrush(Qt::NoBrush);
    // The mark radius is a third of the room per draw on the back lane, so the line is two pixels
    // wide once draws there are at least 9 pixels apart.
    painter.setPen(QPen(layout.crowded ? mixed(colour, Qt::white, 0.6) : colour,
                        layout.markRadius >= 3 ? 2 : 1));
    painter.drawPolyline(lane.line);
    painter.setRenderHint(QPainter::Antialiasing);
}

void paintMarks(QPainter& painter, const DigitLane& lane, const DigitLanesLayout& layout) {
    const QColor colour = DigitLanesView::positionColour(lane.position);
    const bool crowded = layout.crowded;
    const double radius = layout.markRadius;
    painter.setRenderHint(QPainter::Antialiasing, !crowded);
    // Small marks are plain dots; large ones have a white rim to stand off the line.
    painter.setPen(radius >= 3 ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
    painter.setBrush(crowded ? colour.darker(115) : colour);
    // Goes over points, not line, which is thinned where draws share a pixel column. When crowded,
    // the room per draw is under 3 pixels, so the radius sits at its minimum of 1 and each mark is
    // a 2 by 2 square.
    for (const QPointF& point : lane.points)
        if (crowded)
            painter.drawRect(
                QRectF(point - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
        else
            painter.drawEllipse(point, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
}

void paintWall(QPainter& painter, const DigitLane& lane) {
    painter.setPen(QPen(QColor(0xb0, 0xb4, 0xba), 1));
    painter.setBrush(QColor(0xfb, 0xfb, 0xfc));
    painter.drawPolygon(lane.wall);
    painter.setPen(QPen(QColor(0xe0, 0xe3, 0xe8), 1));
    // The lines for 0 and 9 fall on the wall's bottom and top edges, over the darker outline.
    for (const QLineF& line : lane.grid) painter.drawLine(line);
}

void paintLabels(QPainter& painter, const DigitLane& lane) {
    painter.setPen(Qt::black);
    // A digit label's box is only as tall as the digit's ink; the line around it must not clip.
    for (const LaneLabel& label : lane.digitLabels)
        painter.drawText(label.box, Qt::AlignCenter | Qt::TextDontClip, label.text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DigitLanesView::positionColour(lane.position));
    painter.drawRect(lane.legendSwatch);
    painter.setPen(Qt::black);
    painter.drawText(lane.legendText.box, Qt::AlignLeft | Qt::AlignVCenter, lane.legendText.text);
}
}  // namespace

DigitLanesView::DigitLanesView(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background before a paint event, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void DigitLanesView::setDraws(DrawnDigits draws) {
    draws_ = std::move(draws);
    // Drops any narrower span chosen for the earlier draws. Without draws this is 1 to 0, which
    // counts as empty.
    span_ = {1, int(draws_.size())};
    update();
}

DigitLanesLayout DigitLanesView::lanes() const {
    return layoutDigitLanes(draws_, span_, QRectF(rect()), textSizes(QFontMetricsF(font())));
}

QColor DigitLanesView::positionColour(int position) {
    static const QColor colours[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53),
                                     QColor(0xf6, 0xa6, 0x25)};
    return colours[std::clamp(position, 1, 3) - 1];
}

void DigitLanesView::paintEvent(QPaintEvent*) {
    const DigitLanesLayout layout = lanes();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xc8, 0xcc, 0xd2), 1));
    painter.setBrush(QColor(0xee, 0xf0, 0xf3));
    painter.drawPolygon(layout.floor);
    // A pass of its own: the walls are filled, so they must all be down before the first band or
    // line.
    for (const DigitLane& lane : layout.lanes) paintWall(painter, lane);
    for (const DigitLane& lane : layout.lanes) {
        paintBand(painter, lane, layout);
        paintLine(painter, lane, layout);
    }
    // Over the bands and lines, which cover the walls where draws are many; under the marks,
    // which a guide passes through.
    painter.setPen(QPen(QColor(0x70, 0x76, 0x80), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& guide : layout.drawGuides) painter.drawPolyline(guide);
    for (const DigitLane& lane : layout.lanes) {
        paintMarks(painter, lane, layout);
        paintLabels(painter, lane);
    }
    painter.setPen(Qt::black);
    for (const QLineF& tick : layout.drawTicks) painter.drawLine(tick);
    for (const LaneLabel& label : layout.drawLabels)
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    if (dragged_) {
        // Over the lane dragged along: its draws are the ones that will show.
        const QRectF lane = laneAt(layout, dragged_->from.y()).bounds;
        // The drag may run leftwards: from 300 to 120 still gives a band from 120 to 300.
        const double left = std::min(dragged_->from.x(), dragged_->toX);
        const double right = std::max(dragged_->from.x(), dragged_->toX);
        QColor band = palette().color(QPalette::Highlight);
        band.setAlpha(60);
        painter.fillRect(QRectF(left, lane.top(), right - left, lane.height()), band);
    }
}

void DigitLanesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        span_ = {1, int(draws_.size())};
        update();
    } else if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // Both ends start at the press, so the band has no width until the mouse moves.
        dragged_ = Drag{at, at.x()};
    }
}

void DigitLanesView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragged_) return;
    dragged_->toX = event->position().toPoint().x();
    update();
}

void DigitLanesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragged_) return;
    // Copied out because the reset below destroys the drag, and the repaint must no longer find
    // one.
    const QPoint from = dragged_->from;
    const int to = event->position().toPoint().x();
    dragged_.reset();
    if (std::abs(to - from.x()) >= kLeastDrag) {
        // Still laid out with the old span, so a drag within a narrowed view narrows it further.
        // With draws 101 to 200 on a wall 500 pixels wide, dragging from 52 to 148... pixels past
        // its left end gives draws 111 to 130. The layout is a named variable because laneAt
        // returns a reference into it.
        const DigitLanesLayout layout = lanes();
        const DigitLane& lane = laneAt(layout, from.y());
        span_ = {drawAtX(layout, lane, std::min(from.x(), to)),
                 drawAtX(layout, lane, std::max(from.x(), to))};
    }
    // Needed after a mere click too: a short move may have painted a band that has to go.
    update();
}
