// A pick in the all-pages period list: bounds for all 27 condition pages at once over a
// 4096-draw history, in range, band and list search.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "bench_support.h"
#include "common/state.h"
#include "workbench/conditions/bounds_handlers.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one user with the history, one window with its period lists filled.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("bounds_bench") {
        storeHistory();
        openFilterDatabase();
        openHistoryDatabase();
        registerConditionArea();
        registerAutomaticBounds();
        window = std::make_unique<GAgan>(WorkbenchRole::GAganMB);
        area = window->panel<ConditionArea>();
        bounds = window->panel<AutomaticBounds>();
        area->loadAfterList();
        area->Combo1(kAllPagesCombo1).setCurrentIndex(0);  // 前所有期
        area->Combo2().setEditText(QStringLiteral("50"));
    }
    std::unique_ptr<GAgan> window;
    ConditionArea* area = nullptr;
    AutomaticBounds* bounds = nullptr;
};

Environment& env() { return environmentOnce<Environment>(); }

// Arg: 0 range search, 1 band search, 2 list search.
void BM_EveryPageOver4096Draws(benchmark::State& state) {
    Environment& e = env();
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    const int mode = int(state.range(0));
    (mode == 0   ? e.area->Option22()
     : mode == 1 ? e.area->Option21()
                 : e.area->Option36())
        .setChecked(true);
    for (auto _ : state) e.bounds->Combo1_Click(kAllPagesCombo1);
    const ConditionPage& last = conditionPages().back();
    benchmark::DoNotOptimize(e.area->box(last, last.boxes.list).text());
}
BENCHMARK(BM_EveryPageOver4096Draws)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
