// The geometry of the 3-D digit chart: three lanes that never cover one another, a point for
// every draw at its digit's height, labels that fit and do not collide.
#include "analysis/digit_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "support/history_fixture.h"

namespace {

const LaneTextSizes kText{16, 10, 8, 34};

DrawnDigits firstDraws(int count) {
    static const std::vector<FixtureDraw> all = readFixtureDraws(history4096(LOTTO3D_FIXTURES));
    DrawnDigits draws;
    for (int i = 0; i < count; ++i)
        draws.push_back({all[i].digits[0], all[i].digits[1], all[i].digits[2]});
    return draws;
}

DigitLanesLayout layoutAll(const DrawnDigits& draws, const QRectF& area) {
    return layoutDigitLanes(draws, {1, int(draws.size())}, area, kText);
}

// The grid line a digit is read from, at the height it crosses x (the walls stand upright,
// so their grid lines run level).
double digitY(const DigitLane& lane, int digit) { return lane.grid[digit].p1().y(); }

// The labels' texts, one blank apart.
std::string joinedTexts(const QList<LaneLabel>& labels) {
    QStringList texts;
    for (const LaneLabel& label : labels) texts << label.text;
    return texts.join(' ').toStdString();
}

// Where a guide running up the picture crosses height y; none where it does not reach.
std::optional<double> guideXAt(const QPolygonF& guide, double y) {
    for (qsizetype i = 0; i + 1 < guide.size(); ++i) {
        const QPointF a = guide[i], b = guide[i + 1];
        if (y < std::min(a.y(), b.y()) || y > std::max(a.y(), b.y())) continue;
        if (a.y() == b.y()) return a.x();
        return a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
    }
    return std::nullopt;
}

QList<LaneLabel> textsOf(const DigitLanesLayout& layout) {
    QList<LaneLabel> texts = layout.drawLabels;
    for (const DigitLane& lane : layout.lanes) texts << lane.digitLabels << lane.legendText;
    return texts;
}

TEST(DigitLanes, KeepApartAndInsideFromOneDrawToAFullHistory) {
    // The window's design size, a maximised window at 1024x768 and at 1920x1080, and a
    // window shrunk to the view's least size.
    const QRectF areas[] = {
        {0, 0, 792, 567}, {0, 0, 1024, 705}, {0, 0, 1920, 1017}, {0, 0, 200, 150}};
    // Besides the history, draws of only 0s and 9s: the band under a 0 reaches lowest.
    std::vector<DrawnDigits> drawSets;
    for (const int count : {0, 1, 10, 100, 4096}) drawSets.push_back(firstDraws(count));
    drawSets.push_back({{0, 0, 0}, {9, 9, 9}, {0, 0, 0}, {0, 9, 0}});
    for (const DrawnDigits& draws : drawSets) {
        const int count = int(draws.size());
        for (const QRectF& area : areas) {
            const DigitLanesLayout layout = layoutAll(draws, area);
            const std::string where = std::to_string(count) + " draws in " +
                                      std::to_string(int(area.width())) + "x" +
                                      std::to_string(int(area.height()));
            for (int p = 0; p < 3; ++p) {
                const DigitLane& lane = layout.lanes[p];
                EXPECT_TRUE(area.contains(lane.bounds)) << where;
                // Position 1 at the back, highest on screen; each lane clear of the next,
                // and smaller: the perspective.
                if (p < 2) {
                    const DigitLane& nearer = layout.lanes[p + 1];
                    EXPECT_LT(lane.bounds.bottom(), nearer.bounds.top()) << where;
                    EXPECT_LT(lane.wall.boundingRect().width(), nearer.wall.boundingRect().width());
                }
                EXPECT_EQ(lane.points.size(), count) << where;
                // The band stays on its lane's wall, and between its "0" and "9" lines: an
                // edge below the "0" line reads as a digit less than 0.
                const QRectF wall = lane.wall.boundingRect();
                const QList<QPointF> all = lane.points + lane.line + lane.edge;
                EXPECT_TRUE(std::all_of(all.begin(), all.end(),
                                        [&](QPointF point) {
                                            return wall.contains(point) &&
                                                   point.y() >= digitY(lane, 9) - 0.01 &&
                                                   point.y() <= digitY(lane, 0) + 0.01;
                                        }))
                    << where << " position " << p + 1;
                // The same digits labelled on every lane: all ten where the window leaves
                // the back lane room for them.
                const std::string digits = joinedTexts(lane.digitLabels);
                EXPECT_EQ(digits, joinedTexts(layout.lanes[2].digitLabels)) << where;
                for (const LaneLabel& label : lane.digitLabels)
                    EXPECT_NEAR(label.box.center().y(), digitY(lane, label.text.toInt()), 0.01);
                if (area.width() >= 792) {
                    EXPECT_EQ(digits, "0 1 2 3 4 5 6 7 8 9") << where << " position " << p + 1;
                }
            }
            const QList<LaneLabel> texts = textsOf(layout);
            for (qsizetype i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(area.contains(texts[i].box))
                    << where << " " << texts[i].text.toStdString();
                for (qsizetype j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                        << where << ": " << texts[i].text.toStdString() << " meets "
                        << texts[j].text.toStdString();
            }
        }
    }
}

TEST(DigitLanes, EveryPointStandsAtItsDigitOnItsLane) {
    const DrawnDigits draws = firstDraws(100);
    const DigitLanesLayout layout = layoutAll(draws, {0, 0, 792, 567});
    for (int p = 0; p < 3; ++p) {
        const DigitLane& lane = layout.lanes[p];
        EXPECT_EQ(lane.position, p + 1);
        for (int n = 0; n < 100; ++n)
            EXPECT_NEAR(lane.points[n].y(), digitY(lane, draws[n][p]), 0.01) << p << " " << n;
        // Oldest to newest from left to right.
        for (int n = 1; n < 100; ++n) EXPECT_GT(lane.points[n].x(), lane.points[n - 1].x());
    }
}

TEST(DigitLanes, OneDrawIsThreePointsInTheMiddleWithTheLegend) {
    const DigitLanesLayout layout = layoutAll({{3, 5, 4}}, {0, 0, 792, 567});
    const int digits[] = {3, 5, 4};
    for (int p = 0; p < 3; ++p) {
        const DigitLane& lane = layout.lanes[p];
        ASSERT_EQ(lane.points.size(), 1);
        EXPECT_NEAR(lane.points[0].x(), lane.wall.boundingRect().center().x(), 0.5);
        EXPECT_NEAR(lane.points[0].y(), digitY(lane, digits[p]), 0.01);
        EXPECT_EQ(lane.legendText.text, QStringLiteral("第%1位").arg(p + 1));
        // Each legend entry beside its lane.
        EXPECT_TRUE(lane.bounds.contains(
            QPointF(lane.bounds.center().x(), lane.legendText.box.center().y())));
    }
    EXPECT_FALSE(layout.crowded);
    ASSERT_EQ(layout.drawLabels.size(), 1);
    EXPECT_EQ(layout.drawLabels[0].text, "1");
}

TEST(DigitLanes, DrawLabelsAreWholeRisingNumbersUnderTheirDraws) {
    struct Case {
        int count;
        DrawSpan span;
        QStringList expected;  // empty: only checked for order and number
    };
    const Case cases[] = {
        {0, {1, 0}, {}},
        {2, {1, 2}, {"1", "2"}},
        {5, {1, 5}, {"1", "2", "3", "4", "5"}},
        {37, {1, 37}, {}},
        {4096, {1, 4096}, {"500", "1000", "1500", "2000", "2500", "3000", "3500", "4000"}},
        {4096, {2001, 2005}, {"2001", "2002", "2003", "2004", "2005"}}};
    for (const Case& c : cases) {
        const DigitLanesLayout layout =
            layoutDigitLanes(firstDraws(c.count), c.span, {0, 0, 792, 567}, kText);
        QStringList labels;
        for (const LaneLabel& label : layout.drawLabels) labels << label.text;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(labels, c.expected) << c.count;
        }
        EXPECT_LE(labels.size(), 11) << c.count;
        ASSERT_EQ(layout.drawTicks.size(), labels.size());
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(labels[i].toInt(), labels[i - 1].toInt()) << c.count;
            }
            // The tick stands under the draw's point on the front lane.
            const int n = labels[i].toInt();
            EXPECT_NEAR(layout.drawTicks[i].x1(), layout.lanes[2].points[n - c.span.first].x(),
                        0.01);
            EXPECT_EQ(drawAtX(layout, layout.lanes[2], layout.drawTicks[i].x1()), n);
        }
    }
}

TEST(DigitLanes, EachLabelledDrawIsGuidedToItsPointOnEveryLane) {
    // The back lanes are narrower: a draw stands further in than its label on the front.
    const std::pair<int, DrawSpan> cases[] = {
        {10, {1, 10}}, {4096, {1, 4096}}, {4096, {2001, 2005}}};
    for (const auto& [count, span] : cases) {
        const DigitLanesLayout layout =
            layoutDigitLanes(firstDraws(count), span, {0, 0, 792, 567}, kText);
        ASSERT_FALSE(layout.drawLabels.isEmpty()) << count;
        ASSERT_EQ(layout.drawGuides.size(), layout.drawLabels.size()) << count;
        for (qsizetype i = 0; i < layout.drawLabels.size(); ++i) {
            const int n = layout.drawLabels[i].text.toInt();
            const QPolygonF& guide = layout.drawGuides[i];
            ASSERT_FALSE(guide.isEmpty());
            EXPECT_EQ(guide.first(), layout.drawTicks[i].p1()) << n;  // from its tick
            for (const DigitLane& lane : layout.lanes) {
                const QPointF point = lane.points[n - span.first];
                // Through the draw's point, and up and down the whole wall.
                const QRectF wall = lane.wall.boundingRect();
                for (const double y : {point.y(), wall.top(), wall.bottom()}) {
                    const std::optional<double> x = guideXAt(guide, y);
                    ASSERT_TRUE(x) << n << " position " << lane.position;
                    EXPECT_NEAR(*x, point.x(), 0.01) << n << " position " << lane.position;
                }
            }
        }
    }
}

TEST(DigitLanes, ACrowdedLineKeepsEachPixelColumnsReach) {
    // Draws 0.25 px apart: four to a pixel column.
    QList<QPointF> points;
    const double digits[] = {5, 9, 0, 4, 3, 3, 3, 3, 1, 8};
    for (int i = 0; i < 10; ++i) points.append(QPointF(10 + i * 0.25, digits[i]));
    EXPECT_EQ(pixelColumnIndexes(points), (QList<int>{0, 1, 2, 3, 4, 7, 8, 9}));
    // Apart by a pixel or more, every point stays.
    const QList<QPointF> apart = {{0, 1}, {1.5, 2}, {3, 0}};
    EXPECT_EQ(pixelColumnIndexes(apart), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(pixelColumnIndexes({}).isEmpty());

    // 4096 draws: a point for each, but the line only as many as the pixels need.
    const DigitLanesLayout layout = layoutAll(firstDraws(4096), {0, 0, 792, 567});
    EXPECT_TRUE(layout.crowded);
    for (const DigitLane& lane : layout.lanes) {
        EXPECT_EQ(lane.points.size(), 4096);
        EXPECT_LE(lane.line.size(), 4 * (lane.wall.boundingRect().width() + 2));
        EXPECT_EQ(lane.line.size(), lane.edge.size());
    }
}

}  // namespace
