// The history analysis views on a 4096-draw history: building the analysis window's grid,
// and the heaviest views (the parameter list with a sort, the digit lines, the follow table).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "analysis/digit_grid_model.h"
#include "analysis/frm3d_charts.h"
#include "analysis/frm3dtj.h"
#include "analysis/frmgs.h"
#include "analysis/frmjcsarr.h"
#include "analysis/frmpic.h"
#include "analysis/view_params.h"
#include "common/scripted_ui.h"
#include "common/state.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

namespace {

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "analysis_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        user = std::make_unique<TestUser>();
        user->storeHistory(
            readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt")));
        g.dbHistory = Database::open(user->historyPath());
        LoadParamArrays();
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TestUser> user;
    ScriptedUi ui;
};

Environment& environment() {
    static Environment env;
    return env;
}

// Opening the analysis window: 4100 rows of 33 cells, the omission record, 30 counts.
void BM_FrmpicLoad(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        Frmpic window;
        window.Form_Load();
        if (window.model().drawCount() != kMaxDraws) state.SkipWithError("history not loaded");
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_FrmpicLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterListLoad(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        FrmJcsarr window;
        window.Form_Load();
        benchmark::DoNotOptimize(window.model().rowCount());
    }
}
BENCHMARK(BM_ParameterListLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterListSort(benchmark::State& state) {
    environment();
    FrmJcsarr window;
    window.Form_Load();
    for (auto _ : state) window.MSFlexGrid1_DblClick();
    if (window.model().rowCount() != kMaxDraws) state.SkipWithError("list not read");
}
BENCHMARK(BM_ParameterListSort)->Unit(benchmark::kMillisecond);

void BM_DigitLines(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        frm3D window;
        window.Form_Load();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_DigitLines)->Unit(benchmark::kMillisecond);

void BM_Distribution(benchmark::State& state) {
    environment();
    ParamColumnName = QStringLiteral("ZnumY");
    for (auto _ : state) {
        frm3Dtj window;
        window.Form_Activate();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_Distribution)->Unit(benchmark::kMillisecond);

void BM_FollowTable(benchmark::State& state) {
    environment();
    for (auto _ : state) {
        FrmGs window;
        window.Form_Load();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_FollowTable)->Unit(benchmark::kMillisecond);

}  // namespace
