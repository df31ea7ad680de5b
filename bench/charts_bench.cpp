// The trend chart windows on a 4096-draw history, offscreen: an activation of every
// small-multiple window (every box computed, rendered and painted), opening the heaviest
// one from scratch, the enlarged charts' views, and one frame of an animation.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "charts/chart_animation.h"
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/frmbigt.h"
#include "charts/small_multiple_window.h"
#include "common/state.h"

namespace {

// One application and the history derived in memory, as the charts read it, for the whole run.
struct Environment {
    Environment() {
        const int count = placeBenchDraws();
        for (int n = 1; n <= count; ++n) DeriveDrawParams(n);
        g.DrawCount = static_cast<int16_t>(count);
        g.ParamArraysLoaded = true;
    }
    BenchApplication app{"charts_bench"};
    ScriptedUi ui;
};

Environment& env() { return environmentOnce<Environment>(); }

// One activation of a small-multiple window: every box redrawn and the window painted.
void BM_SmallMultipleActivation(benchmark::State& state) {
    env();
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history not loaded");
    const SmallMultipleDesign& design = smallMultipleDesigns()[state.range(0)];
    state.SetLabel(design.name.toStdString());
    SmallMultipleWindow window(design);
    window.show();
    for (auto _ : state) {
        window.Form_Activate();
        window.repaint();
    }
}
BENCHMARK(BM_SmallMultipleActivation)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// Opening the six-box window: creating it, its first activation and first paint.
void BM_OpenFrmtec3(benchmark::State& state) {
    env();
    for (auto _ : state) {
        SmallMultipleWindow window(*smallMultipleDesign("Frmtec3"));
        window.show();
        window.repaint();
    }
}
BENCHMARK(BM_OpenFrmtec3)->Unit(benchmark::kMillisecond);

// Opening the digit chart window (seven rows of 41 tags) with its overview.
void BM_OpenFrmBigb(benchmark::State& state) {
    env();
    for (auto _ : state) {
        FrmBigb window;
        window.show();
        window.repaint();
    }
}
BENCHMARK(BM_OpenFrmBigb)->Unit(benchmark::kMillisecond);

void BM_SumChartActivation(benchmark::State& state) {
    env();
    frmBigt window;
    window.show();
    for (auto _ : state) {
        window.Form_Activate();
        window.repaint();
    }
}
BENCHMARK(BM_SumChartActivation)->Unit(benchmark::kMillisecond);

void BM_DeviationChart(benchmark::State& state) {
    env();
    FrmBigg window;
    window.show();
    for (auto _ : state) {
        window.Command2_Click();
        window.repaint();
    }
}
BENCHMARK(BM_DeviationChart)->Unit(benchmark::kMillisecond);

// The costliest animation frame: the last sub-step of the last of 40 segments.
void BM_AnimationFrame(benchmark::State& state) {
    env();
    FrmBigb window;
    window.show();
    const TraceAnimation animation = traceAnimation(sumSeries(g.Params, g.DrawCount), 70, 0);
    for (auto _ : state) {
        window.Picture1()->setMarks(animationFrame(animation, animation.tracingFrames() - 1));
        window.Picture1()->repaint();
    }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
