// The integrated filter's press with every condition page that has a value computation ticked,
// and the parameter export of the same pages, on a 1000-row table.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLineEdit>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one user with every digit picked, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("integrated_bench") {
        openFilterDatabase();
        pickEveryDigit();
        registerConditionArea();
        registerIntegratedFilter();
    }
};

// A window on the 1000 combinations with every page that can run ticked, each with the range
// low~high: 1~2 makes most rows fail most pages (every failure appends its reason, the costly
// part), 0~99 makes none fail.
std::unique_ptr<GAgan> windowWithAllPagesTicked(const QString& low, const QString& high) {
    environmentOnce<Environment>();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    ConditionArea& area = *window->panel<ConditionArea>();
    for (const ConditionPage& page : conditionPages()) {
        if (!page.available()) continue;
        area.box(page, page.boxes.low).setText(low);
        area.box(page, page.boxes.high).setText(high);
        area.Check1(page.check1).setChecked(true);
    }
    area.Check3().setChecked(true);
    return window;
}

void BM_IntegratedFilterAllPages1000Rows(benchmark::State& state) {
    const bool narrow = state.range(0) == 1;
    state.SetLabel(narrow ? "most rows fail most pages" : "no row fails");
    std::unique_ptr<GAgan> window =
        windowWithAllPagesTicked(narrow ? "1" : "0", narrow ? "2" : "99");
    IntegratedFilterPanel& panel = *window->panel<IntegratedFilterPanel>();
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        state.ResumeTiming();
        panel.Option29_MouseDown(1, 0, 0, 0);
    }
    window->Form_Unload();
}
BENCHMARK(BM_IntegratedFilterAllPages1000Rows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ExportAllPages1000Rows(benchmark::State& state) {
    std::unique_ptr<GAgan> window = windowWithAllPagesTicked("0", "99");
    IntegratedFilterPanel& panel = *window->panel<IntegratedFilterPanel>();
    resetAll(*g.dbFilnum, "zuhe");
    for (auto _ : state) panel.Option42_Click();
    window->Form_Unload();
}
BENCHMARK(BM_ExportAllPages1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
