// The main window with a 4096-draw history: creating and loading it, and the panel redraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/frmmain.h"
#include "common/scripted_ui.h"
#include "common/state.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

namespace {

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "frmmain_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        user = std::make_unique<TestUser>();
        user->storeHistory(
            readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt")));
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TestUser> user;
    ScriptedUi ui;
};

Environment& environment() {
    static Environment env;
    return env;
}

// What entering the system costs: open the databases, read the per-draw arrays, lay out,
// load 4096 draws into memory and the grid, draw the panel.
void BM_CreateAndLoadFrmmain(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        g.ParamArraysLoaded = false;
        auto window = std::make_unique<Frmmain>();
        if (g.DrawCount != kMaxDraws) state.SkipWithError("history not loaded");
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndLoadFrmmain)->Unit(benchmark::kMillisecond);

void BM_FormPL(benchmark::State& state) {
    environment();
    Frmmain window;
    for (int d : {1, 4, 7}) window.Clisksel(1, d);
    window.Selagan(2, 12);
    window.Clisksel(3, 0);
    for (auto _ : state) window.FormPL();
}
BENCHMARK(BM_FormPL)->Unit(benchmark::kMicrosecond);

}  // namespace
