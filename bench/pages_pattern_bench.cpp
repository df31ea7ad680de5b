// One press of the heaviest pattern pages on a 1000-row table after a 4096-draw history: the
// omission span and the AC value (both computed row by row), filtering with the grid refresh
// and counting for the integrated filter; and the adjacent-pair page (set-based) to compare.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"

namespace {

// One application and one user with the history and every digit picked, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("pages_pattern_bench") {
        storeHistory();
        openFilterDatabase();
        openHistoryDatabase();
        pickEveryDigit();
        registerConditionArea();
    }
};

void press(benchmark::State& state, const char* button, int16_t shift) {
    environmentOnce<Environment>();
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    pressPageOnWindow(state, *findPage(button), "1", "30", shift);
}

void BM_OmissionSpanFilter1000Rows(benchmark::State& state) { press(state, "OptYlZf", 0); }
BENCHMARK(BM_OmissionSpanFilter1000Rows)->Unit(benchmark::kMillisecond);

void BM_OmissionSpanErrorCount1000Rows(benchmark::State& state) {
    press(state, "OptYlZf", IntegratedFilterShift);
}
BENCHMARK(BM_OmissionSpanErrorCount1000Rows)->Unit(benchmark::kMillisecond);

void BM_AcValueFilter1000Rows(benchmark::State& state) { press(state, "OptAcz", 0); }
BENCHMARK(BM_AcValueFilter1000Rows)->Unit(benchmark::kMillisecond);

void BM_AscendingPairsFilter1000Rows(benchmark::State& state) { press(state, "OptLs", 0); }
BENCHMARK(BM_AscendingPairsFilter1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
