// One press of the heaviest sum and previous-draw pages on a 1000-row table after a
// 4096-draw history: the omission sum (a look-up of the current counts per position) and
// the same rise/fall (one test per pair of ticked positions), filtering with the grid
// refresh, and the omission sum counting for the integrated filter.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"

namespace {

// One application and one user with the history and every digit picked, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("pages_sum_bench") {
        storeHistory();
        openFilterDatabase();
        pickEveryDigit();
        registerConditionArea();
    }
};

// Presses the page on a freshly built window, every row in before each press.
void press(benchmark::State& state, const char* button, int index, const char* low,
           const char* high, int16_t shift) {
    environmentOnce<Environment>();
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    pressPageOnWindow(state, *findPage(button, index), low, high, shift);
}

void BM_OmissionSumFilter1000Rows(benchmark::State& state) {
    press(state, "Opt5c", 4, "20", "60", 0);
}
BENCHMARK(BM_OmissionSumFilter1000Rows)->Unit(benchmark::kMillisecond);

void BM_OmissionSumErrorCount1000Rows(benchmark::State& state) {
    press(state, "Opt5c", 4, "20", "60", IntegratedFilterShift);
}
BENCHMARK(BM_OmissionSumErrorCount1000Rows)->Unit(benchmark::kMillisecond);

void BM_RiseFallFilter1000Rows(benchmark::State& state) { press(state, "OptSjt", -1, "1", "2", 0); }
BENCHMARK(BM_RiseFallFilter1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
