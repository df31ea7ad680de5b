// One press of the heaviest pattern pages on a 1000-row table after a 4096-draw history: the
// omission span and the AC value (both computed row by row), filtering with the grid refresh
// and counting for the integrated filter; and the adjacent-pair page (set-based) to compare.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "common/scripted_ui.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

namespace {

// One application and one user with the history and every digit picked, for the whole run.
struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pages_pattern_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        user = std::make_unique<TestUser>();
        user->storeHistory(
            readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt")));
        g.dbFilnum = Database::open(user->filnumPath());
        g.dbHistory = Database::open(user->historyPath());
        for (int p = 1; p <= 3; ++p) {
            g.PickedCount[p] = 10;
            for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
        }
        registerConditionArea();
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TestUser> user;
    ScriptedUi ui;
};

Environment& env() {
    static Environment environment;
    return environment;
}

void press(benchmark::State& state, const char* button, int16_t shift) {
    if (env().user->valid() && g.DrawCount != kMaxDraws)
        state.SkipWithError("history-4096.txt not found");
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    window->show();
    QApplication::processEvents();
    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& page = *findPage(button);
    area.box(page, page.boxes.low).setText("1");
    area.box(page, page.boxes.high).setText("30");
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        g.dbFilnum->exec("UPDATE [zuhe] SET [Errnum] = 0, [Fliter] = ''");
        state.ResumeTiming();
        area.Page_MouseDown(page, 1, shift);
    }
    window->Form_Unload();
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
