#pragma once
// The animated trace of an enlarged chart as a sequence of frames: the series as a thin line
// with dots, traced again segment by segment by a thicker line that grows in 50 sub-steps,
// then nine pulses between a thin and a thick line without dots. Each frame is a whole
// picture, so a player may skip frames when it falls behind and the end is always the same.
#include <vector>

#include "charts/chart_marks.h"
#include "charts/enlarged_views.h"

constexpr int kSubSteps = 50;       // per segment
constexpr int kPulseStates = 18;    // nine cycles of thin, thick
constexpr double kSubStepMs = 1.0;  // pace of the tracing
constexpr double kPulseStateMs = 60.0;

struct TraceAnimation {
    std::vector<QPointF> points;  // the shown draws, left to right
    int firstSubStep = 1;         // sub-steps run firstSubStep .. firstSubStep + 49 of 50

    int segments() const { return points.size() < 2 ? 0 : int(points.size()) - 1; }
    int tracingFrames() const { return segments() * kSubSteps; }
    int frameCount() const { return tracingFrames() + kPulseStates; }
    // Tags are hidden while the line is traced and shown from the first pulse on.
    bool tagsShown(int frame) const { return frame >= tracingFrames(); }
    // The frame due after `elapsedMs`, the last frame once the time has run out.
    int frameAt(double elapsedMs) const;
};

TraceAnimation traceAnimation(const DrawSeries& values, double base, int firstSubStep);

// The picture of a frame (clamped to 0..frameCount() - 1).
ChartMarks animationFrame(const TraceAnimation& animation, int frame);
