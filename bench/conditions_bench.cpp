// The condition area's user actions: the condition set-up of a window's load over a 4096-draw
// history, and one page press on a 1000-row table, filtering (with the grid refresh) and
// counting for the integrated filter.
#include <benchmark/benchmark.h>

#include <QComboBox>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one user with the history and every digit picked, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("conditions_bench") {
        storeHistory();
        openFilterDatabase();
        openHistoryDatabase();
        pickEveryDigit();
        registerConditionArea();
    }
};

Environment& env() { return environmentOnce<Environment>(); }

// The three steps of the condition set-up; each iteration on a window just built.
void BM_ConditionSetUpOver4096Draws(benchmark::State& state) {
    env();
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    std::unique_ptr<GAgan> window;
    for (auto _ : state) {
        state.PauseTiming();
        window = std::make_unique<GAgan>(WorkbenchRole::GAganMB);
        ConditionArea& area = *window->panel<ConditionArea>();
        state.ResumeTiming();
        area.loadAfterList();
        benchmark::DoNotOptimize(area.Combo1(31).count());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConditionSetUpOver4096Draws)->Unit(benchmark::kMillisecond);

void BM_PagePressFilter1000Rows(benchmark::State& state) {
    env();
    pressPageOnWindow(state, *findPage("OptDs"), "1", "2", 0);
}
BENCHMARK(BM_PagePressFilter1000Rows)->Unit(benchmark::kMillisecond);

void BM_PageErrorCount1000Rows(benchmark::State& state) {
    env();
    pressPageOnWindow(state, *findPage("OptDs"), "1", "2", IntegratedFilterShift);
}
BENCHMARK(BM_PageErrorCount1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
