// The workbench's user actions on a 1000-row table: opening GAgan with every digit picked,
// the filter-state buttons and a grid click, and the import of a 10000-line text.
#include <benchmark/benchmark.h>

#include <QTableView>

#include "bench_support.h"
#include "common/state.h"
#include "storage/gbk_text.h"
#include "workbench/combination_model.h"
#include "workbench/text_import.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one program folder and one user with every digit picked for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("workbench_bench") {
        openFilterDatabase();
        pickEveryDigit();
    }
};

Environment& env() { return environmentOnce<Environment>(); }

void BM_OpenGAganWith1000Rows(benchmark::State& state) {
    env();
    for (auto _ : state) {
        std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->gridModel().rowCount());
        window->Form_Unload();
    }
}
BENCHMARK(BM_OpenGAganWith1000Rows)->Unit(benchmark::kMillisecond);

// 1000 rows of which a third were taken out by a filter, so every action has work to do
// and reasons do not grow from one iteration to the next.
void filterAThird() {
    g.dbFilnum->exec("UPDATE zuhe SET preunslt = 0, tmpunslt = 0, unslt = 0, Fliter = NULL");
    g.dbFilnum->exec("UPDATE zuhe SET unslt = -1, Fliter = '和值' WHERE idx % 3 = 0");
}

template <typename Action>
void runOnWindow(benchmark::State& state, Action action) {
    env();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        filterAThird();
        state.ResumeTiming();
        action(*window);
    }
    window->Form_Unload();
}

void BM_Reset(benchmark::State& state) {
    runOnWindow(state, [](GAgan& w) { w.Command1_Click(); });
}
void BM_Undo(benchmark::State& state) {
    runOnWindow(state, [](GAgan& w) { w.cmdRetn_Click(); });
}
void BM_InvertAll(benchmark::State& state) {
    runOnWindow(state, [](GAgan& w) { w.Command2_MouseUp(1, 0, 0, 0); });
}
void BM_InvertLast(benchmark::State& state) {
    runOnWindow(state, [](GAgan& w) { w.Command3_MouseUp(1, 0, 0, 0); });
}
void BM_GridClick(benchmark::State& state) {
    runOnWindow(state, [](GAgan& w) {
        auto* grid = w.findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
        grid->setCurrentIndex(grid->model()->index(4, 1));  // idx 5, which is in
        w.MSFlexGrid1_Click();
    });
}
BENCHMARK(BM_Reset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridClick)->Unit(benchmark::kMillisecond);

void BM_Import10000Lines(benchmark::State& state) {
    env();
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("第%1注： %2 %3 %4")
                     .arg(i % 100)
                     .arg(i % 10)
                     .arg(i / 10 % 10)
                     .arg(i / 100 % 10);
    const QString path = env().user.folder() + QStringLiteral("/bets.txt");
    writeGbkLines(path, lines);
    for (auto _ : state) {
        const ParsedCombinations parsed = parseCombinationLines(*readGbkLines(path), 5);
        replaceImportedCombinations(*g.dbFilnum, parsed.digits);
        benchmark::DoNotOptimize(parsed.digits.size());
    }
}
BENCHMARK(BM_Import10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
