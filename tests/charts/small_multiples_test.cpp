// The small-multiple boxes: which draws they show, where values land, the dots, the grids
// and the pulse strokes and edges, and the descriptors of the eight windows.
#include "charts/small_multiples.h"

#include <QSet>

#include "charts_fixture.h"

namespace {

// Returns a reference into the design's own list, not a copy. A mistyped box name throws, which
// fails the test at once instead of checking the wrong box.
const ChartBoxDesign& boxOf(const QString& window, const QString& box) {
    const SmallMultipleDesign* design = smallMultipleDesign(window);
    for (const ChartBoxDesign& b : design->boxes)
        if (b.name == box) return b;
    throw std::runtime_error("no box");
}

// boxMarks puts the grid first, one mark per grid line. Cutting that many from the front leaves
// only the lines and dots of the draws.
ChartMarks seriesMarks(const ChartBoxDesign& box, int drawCount) {
    ChartMarks marks = boxMarks(box, g.Params, drawCount);
    marks.erase(marks.begin(), marks.begin() + box.grid.size());
    return marks;
}

using SmallMultiplesTest = ChartsTest;

// A trend box has 101 points and a pulse box 100 strokes, so the ranges part at 101 draws. With
// 4096 draws they start at 4096 - 100 = 3996 and 4096 - 99 = 3997.
TEST(SmallMultiples, ShownDraws) {
    const struct {
        int n;
        ShownDraws trend, pulse;
    } cases[] = {
        {0, {1, 0}, {1, 0}},
        {1, {1, 1}, {1, 1}},
        {2, {1, 2}, {1, 2}},
        {100, {1, 100}, {1, 100}},
        {101, {1, 101}, {2, 101}},
        {102, {2, 102}, {3, 102}},
        {4096, {3996, 4096}, {3997, 4096}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trendBoxDraws(c.n), c.trend) << c.n;
        EXPECT_EQ(pulseBoxDraws(c.n), c.pulse) << c.n;
    }
}

TEST_F(SmallMultiplesTest, TrendBoxLinesAndDots) {
    const ChartBoxDesign& jnum = boxOf("Frmtec1", "Picture1");
    setHistory({135, 246});  // three odd digits, then none
    // The draw count is passed separately from the history, so the same two loaded draws serve for
    // the cases of none, one and two.
    EXPECT_TRUE(seriesMarks(jnum, 0).empty()) << "no draw: the grid only";
    EXPECT_TRUE(seriesMarks(jnum, 1).empty()) << "one draw: no line, no dot";
    const ChartMarks two = seriesMarks(jnum, 2);
    // Each segment gives a line and a dot at its right end. The first draw therefore never gets a
    // dot of its own.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0],
              lineMark({0, 4}, {1, 7}, chart_colour::Blue, 1));  // 3 at y 4, 0 on the bottom
    EXPECT_EQ(two[1], dotMark({1, 7}, chart_colour::Blue, 3));
}

TEST_F(SmallMultiplesTest, OldestShownDrawSitsOnTheLeftEdge) {
    const ChartBoxDesign& sum = boxOf("Frmtec2", "Picture1");
    std::vector<int> draws = cycle(102, {0, 999});
    // Its sum of 3 differs from the 0 and 27 of all other draws, so a box starting one draw too
    // early or too late would show a different first point.
    draws[1] = 111;  // draw 2: the oldest shown of 102
    setHistory(draws);
    const ChartMarks marks = seriesMarks(sum, 102);
    // Draws 2 to 102 make 100 segments with two marks each.
    ASSERT_EQ(marks.size(), 200u);
    EXPECT_EQ(marks.front().from, QPointF(0, 70 - 3));
    EXPECT_EQ(marks.back(), dotMark({100, 70 - 27}, chart_colour::Blue, 3)) << "draw 102 is 999";

    setHistory(cycle(100, {0, 999}));
    const ChartMarks hundred = seriesMarks(sum, 100);
    // Draw 1 sits at x = 0, so draw 100 reaches only x = 99.
    EXPECT_EQ(hundred.back().from, QPointF(99, 70 - 27)) << "nothing at x = 100";
}

TEST_F(SmallMultiplesTest, FullHistoryReadsTheNewest101) {
    std::vector<int> draws = cycle(4096, {0});
    // The digit sum 27 has the units digit 7, so a box starting at this draw would begin at y = 2,
    // not at y = 0.
    draws[3995 - 1] = 999;  // just left of the box
    draws[3996 - 1] = 900;
    // 99 stands for 099: the digit sum is 18 and the units digit 8, which puts the newest point at
    // 9 - 8 = 1.
    draws[4096 - 1] = 99;
    setHistory(draws);
    const ChartMarks marks = seriesMarks(boxOf("Frmtec4", "Picture1"), 4096);  // Sumgwnum, T = 9
    EXPECT_EQ(marks.front().from, QPointF(0, 0)) << "draw 3996, units digit 9, on the top edge";
    EXPECT_EQ(marks.back().from, QPointF(100, 9 - 8));
}

// Whether a grid includes the edges of its box differs from window to window, so the first and
// last lines are checked one by one.
TEST(SmallMultiples, Grids) {
    const ChartBoxDesign& tec1 = boxOf("Frmtec1", "Picture1");
    ASSERT_EQ(tec1.grid.size(), 6u);
    EXPECT_EQ(tec1.grid[0].y, 1);
    EXPECT_EQ(tec1.grid[0].colour, chart_colour::Green);
    EXPECT_EQ(tec1.grid[1].colour, chart_colour::White);
    const ChartBoxDesign& tec3 = boxOf("Frmtec3", "Picture6");
    EXPECT_EQ(tec3.grid.back().y, 6) << "green on the bottom edge";
    EXPECT_EQ(tec3.grid.back().colour, chart_colour::Green);
    const ChartBoxDesign& units = boxOf("Frmtec4", "Picture1");
    EXPECT_EQ(units.grid.front().y, 0) << "both edges";
    EXPECT_EQ(units.grid.front().colour, chart_colour::White);
    EXPECT_EQ(units.grid.back().y, 9);
    EXPECT_EQ(units.grid.back().colour, chart_colour::Green);
    EXPECT_EQ(boxOf("Frmtec2", "Picture1").grid.size(), 70u);
    EXPECT_TRUE(boxOf("Frmtec4", "Picture2").grid.empty()) << "the pulse box has none";
}

TEST_F(SmallMultiplesTest, PulseStrokesAndEdges) {
    const ChartBoxDesign& sumParity = boxOf("Frmjo", "Picture1(0)");
    setHistory({112});  // sum 4: even, True, lower level
    // Element 0 counts as the draw before draw 1 and lies on the upper level. An even sum in draw
    // 1 is on the lower level, so the change adds an edge at x = 0 after the stroke.
    const ChartMarks one = boxMarks(sumParity, g.Params, 1);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], lineMark({1, 1.1}, {0, 1.1}, chart_colour::Blue));
    EXPECT_EQ(one[1], lineMark({0, 0.1}, {0, 1.1}, chart_colour::Blue)) << "edge from element 0";

    setHistory({111});  // odd sum: upper level, no edge
    // Draw 1 is now on the same level as element 0, so only its stroke remains.
    EXPECT_EQ(boxMarks(sumParity, g.Params, 1).size(), 1u);

    // Position 2 odd / even alternating over 200 draws: an edge at every x from 1 to 99, and
    // at 0 because draw 100 differs from draw 101.
    setHistory(cycle(200, {0, 10}));
    const ChartMarks wave = boxMarks(boxOf("Frmjo", "Picture1(2)"), g.Params, 200);
    // A mark with equal x at both ends is an edge, any other is a stroke. The set keeps one entry
    // per x, so its size is the number of places with an edge: 0 to 99.
    QSet<double> edges;
    int strokes = 0;
    for (const ChartMark& m : wave) {
        if (m.from.x() == m.to.x())
            edges.insert(m.from.x());
        else
            ++strokes;
    }
    EXPECT_EQ(strokes, 100);
    EXPECT_EQ(edges.size(), 100);
    EXPECT_TRUE(edges.contains(0));
    EXPECT_FALSE(edges.contains(100)) << "no edge on the right edge";
}

// The upper level is at y 0.1 and the lower at 1.1. The same digit 7 lands on the lower one as odd
// and on the upper one as big, so each level must match the caption beside it.
TEST_F(SmallMultiplesTest, PulseLevelsFollowTheirStatistic) {
    setHistory({171});  // digit 7 at position 2: odd, big
    const ChartMarks odd = boxMarks(boxOf("Frmjo", "Picture1(2)"), g.Params, 1);
    EXPECT_EQ(odd[0].from.y(), 1.1) << "odd is the lower level, next to 奇";
    const ChartMarks big = boxMarks(boxOf("Frmbm", "Picture1(2)"), g.Params, 1);
    EXPECT_EQ(big[0].from.y(), 0.1) << "big is the upper level, next to 大";
    EXPECT_EQ(boxOf("Frmbm", "Picture1(2)").labels[0].caption, "大");
    EXPECT_EQ(boxOf("Frmjo", "Picture1(2)").labels[1].caption, "奇");
}

TEST(SmallMultiples, Descriptors) {
    // Comparing the collected names as a set shows that each expected menu item has a window and
    // that no window names another one.
    QSet<QString> menus;
    for (const SmallMultipleDesign& design : smallMultipleDesigns()) {
        menus.insert(design.menuItem);
        EXPECT_TRUE(design.caption.endsWith("（鼠标右键可以选择打印）"))
            << design.name.toStdString();
        for (const ChartBoxDesign& box : design.boxes) {
            // A box needs at least one source of values, counts or flags, or it would have nothing
            // to plot.
            EXPECT_TRUE(box.counts || box.flags) << design.name.toStdString();
            // The bottom edge of each box and label must lie within the client area, or it would
            // be cut off.
            EXPECT_LE(box.rect.top + box.rect.height, design.clientHeight)
                << box.name.toStdString();
            for (const ChartText& label : box.labels)
                EXPECT_LE(label.rect.top + label.rect.height, design.clientHeight);
        }
    }
    EXPECT_EQ(menus, (QSet<QString>{"mnucan", "mnuSum", "mnuShun", "mnuGao", "mnuDv3", "mnuDv5",
                                    "mnuJo", "mnuDx"}));
    EXPECT_EQ(smallMultipleDesign("Frmtec3")->boxes.size(), 6u);
    EXPECT_EQ(smallMultipleDesign("Frmtec3")->boxes[5].title.caption, "高阶逆顺号走势");
}

}  // namespace
