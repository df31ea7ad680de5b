// The trend chart windows on a 4096-draw history, offscreen: an activation of every
// small-multiple window (every box computed, rendered and painted), opening the heaviest
// one from scratch, the enlarged charts' views, and one frame of an animation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "charts/chart_animation.h"
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/frmbigt.h"
#include "charts/small_multiple_window.h"
#include "common/scripted_ui.h"
#include "common/state.h"

// The test set-up's reading of a history text, shared with the tests.
#include "../tests/support/history_fixture.cpp"

namespace {

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "charts_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const auto draws = readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
        for (int n = 1; n <= int(draws.size()); ++n) {
            const FixtureDraw& d = draws[n - 1];
            g.DrawDigits[n] = {d.issue, d.digits[0], d.digits[1], d.digits[2]};
            DeriveDrawParams(n);
        }
        g.DrawCount = static_cast<int16_t>(draws.size());
        g.ParamArraysLoaded = true;
    }
    std::unique_ptr<QApplication> app;
    ScriptedUi ui;
};

Environment& environment() {
    static Environment env;
    return env;
}

// One activation of a small-multiple window: every box redrawn and the window painted.
void BM_SmallMultipleActivation(benchmark::State& state) {
    environment();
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
    environment();
    for (auto _ : state) {
        SmallMultipleWindow window(*smallMultipleDesign("Frmtec3"));
        window.show();
        window.repaint();
    }
}
BENCHMARK(BM_OpenFrmtec3)->Unit(benchmark::kMillisecond);

// Opening the digit chart window (seven rows of 41 tags) with its overview.
void BM_OpenFrmBigb(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        FrmBigb window;
        window.show();
        window.repaint();
    }
}
BENCHMARK(BM_OpenFrmBigb)->Unit(benchmark::kMillisecond);

void BM_SumChartActivation(benchmark::State& state) {
    environment();
    frmBigt window;
    window.show();
    for (auto _ : state) {
        window.Form_Activate();
        window.repaint();
    }
}
BENCHMARK(BM_SumChartActivation)->Unit(benchmark::kMillisecond);

void BM_DeviationChart(benchmark::State& state) {
    environment();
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
    environment();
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
