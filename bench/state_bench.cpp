// Loading the per-draw arrays from a 4096-row fig table.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"
#include "sqlite_floor.h"

static void BM_LoadParamArrays(benchmark::State& state) {
    TestUser user;
    user.storeHistory(benchDraws());
    g.dbHistory = Database::open(user.historyPath());
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    for (auto _ : state) {
        g.ParamArraysLoaded = false;
        LoadParamArrays();
        benchmark::DoNotOptimize(g.Params.ParamSumnum[4096]);
    }
}
BENCHMARK(BM_LoadParamArrays)->Unit(benchmark::kMillisecond);

// The same rows in the same order, every column read into per-column arrays.
static void BM_LoadParamArrays_Floor(benchmark::State& state) {
    FloorFile file(TemplateKind::History);
    FloorDb& db = file.db();
    storeHistoryRows(db, benchHistoryRows());
    for (auto _ : state)
        if (readFigColumns(db) != kMaxDraws) state.SkipWithError("fig not read");
}
BENCHMARK(BM_LoadParamArrays_Floor)->Unit(benchmark::kMillisecond);
