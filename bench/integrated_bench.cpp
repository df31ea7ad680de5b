// The integrated filter's press with every condition page that has a value computation ticked,
// and the parameter export of the same pages, on a 1000-row table.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLineEdit>

#include "bench_support.h"
#include "common/state.h"
#include "sqlite_floor.h"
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

// The same count as 27 set-based updates, each computing a value of the digits inline, adding
// to Errnum and appending the reason with the value where the range fails, between the reset
// of the counts and the outcome, in one transaction.
void BM_IntegratedFilterAllPages1000Rows_Floor(benchmark::State& state) {
    const bool narrow = state.range(0) == 1;
    FloorFile file(TemplateKind::Filnum);
    FloorDb& db = file.db();
    {
        FloorStatement insert(db, "INSERT INTO [zuhe]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)");
        db.exec("BEGIN");
        for (int n = 0; n < 1000; ++n)
            runRow(insert, {{false, n + 1, 0},
                            {false, n / 100, 0},
                            {false, n / 10 % 10, 0},
                            {false, n % 10, 0}});
        db.exec("COMMIT");
    }
    const QString value = QStringLiteral("([fig1] + [fig2] + [fig3])");
    FloorStatement count(db, QStringLiteral("UPDATE [zuhe] SET [Errnum] = IFNULL([Errnum], 0) + 1, "
                                            "[Fliter] = IFNULL([Fliter], '') || ? || %1 || ? "
                                            "WHERE (%1 NOT BETWEEN ? AND ?)")
                                 .arg(value));
    const QByteArray condition =
        (narrow ? QStringLiteral(" 保留1~2") : QStringLiteral(" 保留0~99")).toUtf8();
    std::vector<QByteArray> captions;
    for (const ConditionPage& page : conditionPages())
        captions.push_back((page.caption + QStringLiteral("大小:")).toUtf8());
    for (auto _ : state) {
        state.PauseTiming();
        db.exec("UPDATE [zuhe] SET [unslt] = 0, [Fliter] = ''");
        state.ResumeTiming();

        db.exec("BEGIN");
        db.exec("UPDATE [zuhe] SET [Errnum] = 0, [preunslt] = [unslt]");
        for (const QByteArray& caption : captions) {
            count.bind(1, caption);
            count.bind(2, condition);
            count.bind(3, sqlite3_int64(narrow ? 1 : 0));
            count.bind(4, sqlite3_int64(narrow ? 2 : 99));
            count.run();
        }
        db.exec("UPDATE [zuhe] SET [unslt] = -1 WHERE [unslt] = 0 AND [Errnum] > 0");
        db.exec("COMMIT");
    }
}
BENCHMARK(BM_IntegratedFilterAllPages1000Rows_Floor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ExportAllPages1000Rows(benchmark::State& state) {
    std::unique_ptr<GAgan> window = windowWithAllPagesTicked("0", "99");
    IntegratedFilterPanel& panel = *window->panel<IntegratedFilterPanel>();
    resetAll(*g.dbFilnum, "zuhe");
    for (auto _ : state) panel.Option42_Click();
    window->Form_Unload();
}
BENCHMARK(BM_ExportAllPages1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
