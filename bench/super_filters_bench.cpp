// The super filters as a click runs them (the filter and the grid refresh) on a window of
// 1000 combinations with a 4096-draw history: the heaviest of each family.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/program_folder.h"
#include "common/schema.h"
#include "common/scripted_ui.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/group_template.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The draws of the bench history ("IIIIIII DDD" per line) into g.DrawDigits.
int readHistory() {
    QFile file(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QTextStream in(&file);
    int n = 0;
    while (n < kMaxDraws && !in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.size() < 11) continue;
        ++n;
        g.DrawDigits[n] = {line.left(7).toInt(), line[8].digitValue(), line[9].digitValue(),
                           line[10].digitValue()};
    }
    g.DrawCount = int16_t(n);
    return n;
}

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "super_filters_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        setProgramFolders(dir.filePath("program"), dir.filePath("settings"));
        QDir().mkpath(programPath("bench"));
        createTemplateDatabase(programPath("filnum.mdb"), TemplateKind::Filnum);
        QFile::copy(programPath("filnum.mdb"), programPath("bench/filnum.mdb"));
        g.CurrentUser = "bench";
        g.dbFilnum = Database::open(programPath("bench/filnum.mdb"));
        draws = readHistory();
        for (int p = 1; p <= 3; ++p) {
            g.PickedCount[p] = 10;
            for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
        }
        registerConditionArea();
        registerSuperFilters();
        window = loadWorkbench(WorkbenchRole::GAgan);  // builds the 1000 combinations
        addToGroupTemplate(*g.dbFilnum, "zuhe");       // a template of all 1000
    }
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    ScriptedUi ui;
    std::unique_ptr<GAgan> window;
    int draws = 0;
};

Environment& env() {
    static Environment environment;
    return environment;
}

// Each iteration on a table with every row in; the order-free key is built before timing,
// as the first order-free run of an opening builds it once.
template <typename Click>
void click(benchmark::State& state, Click run) {
    GAgan& window = *env().window;
    if (env().draws != kMaxDraws) state.SkipWithError("history-4096.txt not found");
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
