// The history analysis views on a 4096-draw history: building the analysis window's grid,
// and the heaviest views (the parameter list with a sort, the digit lines, the follow table).
#include <benchmark/benchmark.h>

#include "analysis/digit_grid_model.h"
#include "analysis/frm3d_charts.h"
#include "analysis/frm3dtj.h"
#include "analysis/frmgs.h"
#include "analysis/frmjcsarr.h"
#include "analysis/frmpic.h"
#include "analysis/view_params.h"
#include "bench_support.h"
#include "common/state.h"

namespace {

// One application and one user with the history, its arrays loaded, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("analysis_bench") {
        storeHistory();
        openHistoryDatabase();
        LoadParamArrays();
    }
};

Environment& env() { return environmentOnce<Environment>(); }

// Opening the analysis window: 4100 rows of 33 cells, the omission record, 30 counts.
void BM_FrmpicLoad(benchmark::State& state) {
    env();
    for (auto _ : state) {
        Frmpic window;
        window.Form_Load();
        if (window.model().drawCount() != kMaxDraws) state.SkipWithError("history not loaded");
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_FrmpicLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterListLoad(benchmark::State& state) {
    env();
    for (auto _ : state) {
        FrmJcsarr window;
        window.Form_Load();
        benchmark::DoNotOptimize(window.model().rowCount());
    }
}
BENCHMARK(BM_ParameterListLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterListSort(benchmark::State& state) {
    env();
    FrmJcsarr window;
    window.Form_Load();
    for (auto _ : state) window.MSFlexGrid1_DblClick();
    if (window.model().rowCount() != kMaxDraws) state.SkipWithError("list not read");
}
BENCHMARK(BM_ParameterListSort)->Unit(benchmark::kMillisecond);

void BM_DigitLines(benchmark::State& state) {
    env();
    for (auto _ : state) {
        frm3D window;
        window.Form_Load();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_DigitLines)->Unit(benchmark::kMillisecond);

void BM_Distribution(benchmark::State& state) {
    env();
    ParamColumnName = QStringLiteral("ZnumY");
    for (auto _ : state) {
        frm3Dtj window;
        window.Form_Activate();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_Distribution)->Unit(benchmark::kMillisecond);

void BM_FollowTable(benchmark::State& state) {
    env();
    for (auto _ : state) {
        FrmGs window;
        window.Form_Load();
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_FollowTable)->Unit(benchmark::kMillisecond);

}  // namespace
