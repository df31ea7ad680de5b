// The integrated filter's press with every condition page that has a value computation ticked,
// and the parameter export of the same pages, on a 1000-row table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "common/program_folder.h"
#include "common/schema.h"
#include "common/scripted_ui.h"
#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// One application, one user with every digit picked, for the whole run.
struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "integrated_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        setProgramFolders(dir.filePath("program"), dir.filePath("settings"));
        QDir().mkpath(programPath("bench"));
        createTemplateDatabase(programPath("filnum.mdb"), TemplateKind::Filnum);
        QFile::copy(programPath("filnum.mdb"), programPath("bench/filnum.mdb"));
        g.CurrentUser = "bench";
        g.dbFilnum = Database::open(programPath("bench/filnum.mdb"));
        for (int p = 1; p <= 3; ++p) {
            g.PickedCount[p] = 10;
            for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
        }
        registerConditionArea();
        registerIntegratedFilter();
    }
    std::unique_ptr<QApplication> app;
    QTemporaryDir dir;
    ScriptedUi ui;
};

Environment& env() {
    static Environment environment;
    return environment;
}

// A window on the 1000 combinations with every page that can run ticked, each with the range
// low~high: 1~2 makes most rows fail most pages (every failure appends its reason, the costly
// part), 0~99 makes none fail.
std::unique_ptr<GAgan> windowWithAllPagesTicked(const QString& low, const QString& high) {
    env();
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
