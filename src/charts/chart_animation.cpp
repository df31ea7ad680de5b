/*
 * Turns a series of draws into points, and a frame number into a complete list of marks.
 * traceAnimation builds the points once; after that frameAt maps elapsed time to a frame and
 * animationFrame draws it from the points alone, so frames can be asked for in any order. The
 * tracing frames come first, 50 per segment, and the 18 pulse frames follow.
 */
#include "charts/chart_animation.h"

#include <algorithm>

namespace {
constexpr int kThin = 1, kThick = 2, kDot = 4;

QPointF along(const QPointF& from, const QPointF& to, double t) { return from + (to - from) * t; }

void addLines(const TraceAnimation& a, int width, ChartMarks& marks) {
    for (int k = 0; k < a.segments(); ++k)
        marks.push_back(lineMark(a.points[k], a.points[k + 1], chart_colour::Blue, width));
}

ChartMarks tracingFrame(const TraceAnimation& a, int frame) {
    ChartMarks marks;
    for (int k = 0; k < a.segments(); ++k) {
        marks.push_back(lineMark(a.points[k], a.points[k + 1], chart_colour::Blue, kThin));
        marks.push_back(dotMark(a.points[k + 1], chart_colour::Blue, kDot));
    }
    // With firstSubStep 1, frame 120 lies in segment 2 at t = (1 + 20) / 50 = 0.42, and lastT is
    // 50 / 50 = 1.
    const int segment = frame / kSubSteps;
    const double lastT = double(a.firstSubStep + kSubSteps - 1) / kSubSteps;
    const double t = double(a.firstSubStep + frame % kSubSteps) / kSubSteps;
    // Nothing is erased while tracing: earlier segments keep their thick line at full length.
    for (int k = 0; k <= segment; ++k) {
        const QPointF& from = a.points[k];
        const QPointF end = along(from, a.points[k + 1], k < segment ? lastT : t);
        marks.push_back(lineMark(from, end, chart_colour::Blue, kThick));
    }
    return marks;
}
}  // namespace

int TraceAnimation::frameAt(double elapsedMs) const {
    const double tracingMs = tracingFrames() * kSubStepMs;
    // With two segments the tracing takes 100 ms, so 220 ms gives frame 100 + 120 / 60 = 102.
    int frame = elapsedMs < tracingMs
                    ? int(elapsedMs / kSubStepMs)
                    : tracingFrames() + int((elapsedMs - tracingMs) / kPulseStateMs);
    return std::clamp(frame, 0, frameCount() - 1);
}

TraceAnimation traceAnimation(const DrawSeries& values, double base, int firstSubStep) {
    TraceAnimation animation;
    animation.firstSubStep = firstSubStep;
    const RecentDraws shown = recentDraws(int(values.size()) - 1);
    // Chart y grows downwards, so a larger value gets a smaller y.
    for (int n = shown.first; n <= shown.last; ++n)
        animation.points.push_back({double(n - shown.first), base - values[n]});
    return animation;
}

ChartMarks animationFrame(const TraceAnimation& animation, int frame) {
    frame = std::clamp(frame, 0, animation.frameCount() - 1);
    if (frame < animation.tracingFrames()) return tracingFrame(animation, frame);
    ChartMarks marks;
    // Even pulses are thin and odd ones thick, so the last frame, pulse 17, leaves the thick line
    // standing.
    const int pulse = frame - animation.tracingFrames();
    addLines(animation, pulse % 2 == 0 ? kThin : kThick, marks);
    return marks;
}
