// One press of the heaviest sum and previous-draw pages on a 1000-row table after a
// 4096-draw history: the omission sum (a look-up of the current counts per position) and
// the same rise/fall (one test per pair of ticked positions), filtering with the grid
// refresh, and the omission sum counting for the integrated filter.
#include <benchmark/benchmark.h>

#include <QApplication>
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
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The bench history's draws ("IIIIIII DDD" per line) into DrawDigits, advancing the
// omission counts draw by draw as the history does.
int readHistory() {
    QFile file(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QTextStream in(&file);
    int n = 0;
    g.CurrentOmission = {};
    while (n < kMaxDraws && !in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.size() < 11) continue;
        ++n;
        g.DrawDigits[n] = {line.left(7).toInt(), line[8].digitValue(), line[9].digitValue(),
                           line[10].digitValue()};
        AdvanceOmission(n);
    }
    g.DrawCount = int16_t(n);
    return n;
}

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pages_sum_bench";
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

// Presses the page on a freshly built window, every row in before each press.
void press(benchmark::State& state, const char* button, int index, const char* low,
           const char* high, int16_t shift) {
    if (env().draws != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    window->show();
    QApplication::processEvents();
    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& page = *findPage(button, index);
    area.box(page, page.boxes.low).setText(low);
    area.box(page, page.boxes.high).setText(high);
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        g.dbFilnum->exec("UPDATE [zuhe] SET [Errnum] = 0, [Fliter] = ''");
        state.ResumeTiming();
        area.Page_MouseDown(page, 1, shift);
    }
    window->Form_Unload();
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
