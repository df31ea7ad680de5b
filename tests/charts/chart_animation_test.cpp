// The trace animation: how many frames, what the tracing and the pulse draw, when the tags
// come back, and the pace.
#include "charts/chart_animation.h"

#include <gtest/gtest.h>

namespace {

// Entry 0 of a series is a filler and draw 1 sits at index 1, so three digits make a series of
// size 4.
DrawSeries digits(std::initializer_list<double> values) {
    DrawSeries x{0};
    x.insert(x.end(), values);
    return x;
}

// The static pass uses width 1 and the tracing width 2, so the width tells them apart.
std::vector<ChartMark> thick(const ChartMarks& marks) {
    std::vector<ChartMark> lines;
    for (const ChartMark& m : marks)
        if (m.width == 2) lines.push_back(m);
    return lines;
}

// Segments are draws less one, from 0 up to 40; each takes 50 frames, and 18 pulse frames follow.
// Ten draws give 9 * 50 + 18 = 468.
TEST(ChartAnimation, FrameCounts) {
    const struct {
        int draws, segments, frames;
    } cases[] = {{0, 0, 18},     {1, 0, 18},     {2, 1, 68},      {10, 9, 468},
                 {40, 39, 1968}, {41, 40, 2018}, {4096, 40, 2018}};
    for (const auto& c : cases) {
        const TraceAnimation a = traceAnimation(DrawSeries(c.draws + 1, 3), 9, 1);
        EXPECT_EQ(a.segments(), c.segments) << c.draws;
        EXPECT_EQ(a.frameCount(), c.frames) << c.draws;
    }
}

TEST(ChartAnimation, TracingGrowsOverTheStaticPass) {
    const TraceAnimation a = traceAnimation(digits({9, 4, 4}), 9, 1);  // points (0,0) (1,5) (2,5)
    const ChartMarks first = animationFrame(a, 0);
    ASSERT_EQ(first.size(), 4u + 1);
    EXPECT_EQ(first[0], lineMark({0, 0}, {1, 5}, chart_colour::Blue, 1));
    EXPECT_EQ(first[1], dotMark({1, 5}, chart_colour::Blue, 4));
    EXPECT_EQ(first[4], lineMark({0, 0}, {0.02, 0.1}, chart_colour::Blue, 2)) << "sub-step 1 of 50";

    // Frame 75 is frame 25 of the second segment, which counts its steps from 1: 26 / 50 = 0.52
    // past x = 1.
    const std::vector<ChartMark> later = thick(animationFrame(a, 75));
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0], lineMark({0, 0}, {1, 5}, chart_colour::Blue, 2)) << "first segment whole";
    EXPECT_EQ(later[1].to, QPointF(1.52, 5)) << "a level segment grows flat";
}

TEST(ChartAnimation, SumTraceStopsShortOfEachPoint) {
    // The last argument is the first sub-step. From 0 the fraction runs from 0 to 49/50, from 1 it
    // runs from 1/50 to the whole segment.
    const TraceAnimation a = traceAnimation(digits({0, 50}), 70, 0);
    EXPECT_EQ(thick(animationFrame(a, 0))[0].to, QPointF(0, 70)) << "zero length at t = 0";
    EXPECT_EQ(thick(animationFrame(a, 49))[0].to, QPointF(0.98, 70 - 49)) << "49/50 at most";
}

TEST(ChartAnimation, PulseAndEnd) {
    const TraceAnimation a = traceAnimation(digits({1, 2, 3}), 9, 1);
    // Two segments fill frames 0 to 99, so the pulse and the tags start at 100.
    EXPECT_FALSE(a.tagsShown(99));
    EXPECT_TRUE(a.tagsShown(100));
    const ChartMarks thin = animationFrame(a, 100), last = animationFrame(a, a.frameCount() - 1);
    ASSERT_EQ(thin.size(), 2u);
    EXPECT_EQ(thin[0].width, 1);
    EXPECT_EQ(last, (ChartMarks{lineMark({0, 8}, {1, 7}, chart_colour::Blue, 2),
                                lineMark({1, 7}, {2, 6}, chart_colour::Blue, 2)}))
        << "the thick line without dots";
    EXPECT_EQ(animationFrame(a, 100000), last);
    EXPECT_TRUE(animationFrame(traceAnimation(digits({5}), 9, 1), 17).empty());
}

TEST(ChartAnimation, Pace) {
    const TraceAnimation a = traceAnimation(DrawSeries(42, 1), 9, 1);  // 40 segments
    EXPECT_EQ(a.frameAt(0), 0);
    EXPECT_EQ(a.frameAt(1999.5), 1999);
    // The 2000 tracing frames last 1 ms each, then each pulse frame lasts kPulseStateMs; three
    // states later it is frame 2003.
    EXPECT_EQ(a.frameAt(2000 + kPulseStateMs * 3 + 1), 2003);
    EXPECT_EQ(a.frameAt(1e9), a.frameCount() - 1);
}

}  // namespace
