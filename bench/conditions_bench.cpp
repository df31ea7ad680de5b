// The condition area's user actions: the condition set-up of a window's load over a 4096-draw
// history, and one page press on a 1000-row table, filtering (with the grid refresh) and
// counting for the integrated filter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/program_folder.h"
#include "common/schema.h"
#include "common/scripted_ui.h"
#include "common/state.h"
#include "history/draw_record.h"
#include "history/draw_store.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The draws of the bench history ("IIIIIII DDD" per line), derived and stored into fig.
int storeHistory(Database& history) {
    QFile file(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QTextStream in(&file);
    int n = 0;
    g.CurrentOmission = {};
    Database::Transaction transaction(history);
    DrawRowWriter writer(history);
    while (n < kMaxDraws && !in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.size() < 11) continue;
        ++n;
        g.DrawDigits[n] = {line.left(7).toInt(), line[8].digitValue(), line[9].digitValue(),
                           line[10].digitValue()};
        DeriveDrawParams(n);
        writer.writeFig(n);
    }
    transaction.commit();
    g.DrawCount = int16_t(n);
    return n;
}

// One application, one user with the history and every digit picked, for the whole run.
struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "conditions_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        setProgramFolders(dir.filePath("program"), dir.filePath("settings"));
        QDir().mkpath(programPath("bench"));
        createTemplateDatabase(programPath("filnum.mdb"), TemplateKind::Filnum);
        QFile::copy(programPath("filnum.mdb"), programPath("bench/filnum.mdb"));
        createTemplateDatabase(programPath("bench/bench.mdb"), TemplateKind::History);
        g.CurrentUser = "bench";
        g.dbFilnum = Database::open(programPath("bench/filnum.mdb"));
        g.dbHistory = Database::open(programPath("bench/bench.mdb"));
        draws = storeHistory(*g.dbHistory);
        for (int p = 1; p <= 3; ++p) {
            g.PickedCount[p] = 10;
            for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
        }
        registerConditionArea();
    }
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    ScriptedUi ui;
    int draws = 0;
};

Environment& env() {
    static Environment environment;
    return environment;
}

// The three steps of the condition set-up; each iteration on a window just built.
void BM_ConditionSetUpOver4096Draws(benchmark::State& state) {
    if (env().draws != kMaxDraws) state.SkipWithError("history-4096.txt not found");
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

template <typename Press>
void pressOnWindow(benchmark::State& state, Press press) {
    env();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    window->show();
    QApplication::processEvents();
    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& page = *findPage("OptDs");
    area.box(page, 0).setText("1");
    area.box(page, 1).setText("2");
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        g.dbFilnum->exec("UPDATE [zuhe] SET [Errnum] = 0, [Fliter] = ''");
        state.ResumeTiming();
        press(area, page);
    }
    window->Form_Unload();
}

void BM_PagePressFilter1000Rows(benchmark::State& state) {
    pressOnWindow(state, [](ConditionArea& area, const ConditionPage& page) {
        area.Page_MouseDown(page, 1, 0);
    });
}
BENCHMARK(BM_PagePressFilter1000Rows)->Unit(benchmark::kMillisecond);

void BM_PageErrorCount1000Rows(benchmark::State& state) {
    pressOnWindow(state, [](ConditionArea& area, const ConditionPage& page) {
        area.Page_MouseDown(page, 1, IntegratedFilterShift);
    });
}
BENCHMARK(BM_PageErrorCount1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
