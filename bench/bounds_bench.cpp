// A pick in the all-pages period list: bounds for all 27 condition pages at once over a
// 4096-draw history, in range, band and list search.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/program_folder.h"
#include "common/schema.h"
#include "common/scripted_ui.h"
#include "common/state.h"
#include "history/draw_record.h"
#include "history/draw_store.h"
#include "workbench/conditions/bounds_handlers.h"
#include "workbench/conditions/condition_area.h"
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

// One application, one user with the history, one window with its period lists filled.
struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bounds_bench";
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
        registerConditionArea();
        registerAutomaticBounds();
        window = std::make_unique<GAgan>(WorkbenchRole::GAganMB);
        area = window->panel<ConditionArea>();
        bounds = window->panel<AutomaticBounds>();
        area->loadAfterList();
        area->Combo1(kAllPagesCombo1).setCurrentIndex(0);  // 前所有期
        area->Combo2().setEditText(QStringLiteral("50"));
    }
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    ScriptedUi ui;
    int draws = 0;
    std::unique_ptr<GAgan> window;
    ConditionArea* area = nullptr;
    AutomaticBounds* bounds = nullptr;
};

Environment& env() {
    static Environment environment;
    return environment;
}

// Arg: 0 range search, 1 band search, 2 list search.
void BM_EveryPageOver4096Draws(benchmark::State& state) {
    Environment& e = env();
    if (e.draws != kMaxDraws) state.SkipWithError("history-4096.txt not found");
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
