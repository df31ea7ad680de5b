// Loading the per-draw arrays from a 4096-row fig table.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"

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
