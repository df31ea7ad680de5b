// The super filters as a click runs them (the filter and the grid refresh) on a window of
// 1000 combinations with a 4096-draw history: the heaviest of each family.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/group_template.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one user with the history and every digit picked, and one window on the
// 1000 combinations, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("super_filters_bench") {
        storeHistory();
        openFilterDatabase();
        pickEveryDigit();
        registerConditionArea();
        registerSuperFilters();
        window = loadWorkbench(WorkbenchRole::GAgan);  // builds the 1000 combinations
        addToGroupTemplate(*g.dbFilnum, "zuhe");       // a template of all 1000
    }
    std::unique_ptr<GAgan> window;
};

Environment& env() { return environmentOnce<Environment>(); }

// Each iteration on a table with every row in; the order-free key is built before timing,
// as the first order-free run of an opening builds it once.
template <typename Click>
void click(benchmark::State& state, Click run) {
    GAgan& window = *env().window;
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    window.state().SortedDigitsReady = false;
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        state.ResumeTiming();
        run(window);
    }
}

void BM_KeepGroupsTenChooseThreeWithBankers(benchmark::State& state) {
    click(state, [](GAgan& w) {
        WorkbenchRoleState& s = w.state();
        s.StepCount = "10";
        s.GroupSize = 3;
        for (int i = 1; i <= 10; ++i) s.EnteredDigits[size_t(i)] = int16_t(i - 1);
        s.BankerCount = "2";
        s.BankerDigits[0] = 1;
        s.BankerDigits[1] = 7;
        w.Option4up();
    });
}
BENCHMARK(BM_KeepGroupsTenChooseThreeWithBankers)->Unit(benchmark::kMillisecond);

void BM_GenerateThreeNumbersInOrder(benchmark::State& state) {
    click(state, [](GAgan& w) {
        setOrderFree(w, false);
        WorkbenchRoleState& s = w.state();
        s.StepCount = "3";
        s.EnteredDigits = {0, 1, 2, 3};
        w.Option25up(1);
        setOrderFree(w, true);
    });
}
BENCHMARK(BM_GenerateThreeNumbersInOrder)->Unit(benchmark::kMillisecond);

void BM_TwoEqualPositionsOver4096Draws(benchmark::State& state) {
    click(state, [](GAgan& w) {
        w.state().StepCount = "0";
        w.Option7up();
    });
}
BENCHMARK(BM_TwoEqualPositionsOver4096Draws)->Unit(benchmark::kMillisecond);

void BM_SameDigitsOver4096Draws(benchmark::State& state) {
    click(state, [](GAgan& w) {
        w.state().StepCount = "4096";
        HistorySameDigitsFilter(w);
    });
}
BENCHMARK(BM_SameDigitsOver4096Draws)->Unit(benchmark::kMillisecond);

void BM_BigSmallOver4096Draws(benchmark::State& state) {
    click(state, [](GAgan& w) {
        w.state().StepCount = "0";
        w.Option8up();
    });
}
BENCHMARK(BM_BigSmallOver4096Draws)->Unit(benchmark::kMillisecond);

void BM_TemplateMatchOf1000(benchmark::State& state) {
    click(state, [](GAgan& w) { w.Option43up(); });
}
BENCHMARK(BM_TemplateMatchOf1000)->Unit(benchmark::kMillisecond);

}  // namespace
