// A pick in the all-pages period list: bounds for all 27 condition pages at once over a
// 4096-draw history, in range, band and list search.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "bench_support.h"
#include "common/state.h"
#include "sqlite_floor.h"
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

// The same statistics as one scan per page on a copy of the history: MIN and MAX for the range,
// with AVG for the band; for the list the grouped counts, each page's rewriting the scratch
// table, in one transaction.
void BM_EveryPageOver4096Draws_Floor(benchmark::State& state) {
    const int mode = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.mdb"));
    copyDatabase(env().user.historyPath(), path);
    FloorDb db(path);
    db.exec("CREATE TABLE IF NOT EXISTS [CsGailvtmp]([Number] integer,[gailv] integer)");
    std::vector<std::unique_ptr<FloorStatement>> scans;
    for (const ConditionPage& page : conditionPages()) {
        const QString column =
            QLatin1Char('[') + (mode == 2 ? page.listColumn : page.rangeColumn) + QLatin1Char(']');
        const QString sql =
            mode == 0 ? QStringLiteral("SELECT MIN(%1), MAX(%1) FROM [fig] WHERE [Idx] > ?")
            : mode == 1
                ? QStringLiteral("SELECT MIN(%1), MAX(%1), AVG(%1) FROM [fig] WHERE [Idx] > ?")
                : QStringLiteral(
                      "SELECT %1, COUNT(*) FROM [fig] WHERE [Idx] > ? AND %1 IS "
                      "NOT NULL GROUP BY %1");
        scans.push_back(std::make_unique<FloorStatement>(db, sql.arg(column)));
    }
    FloorStatement clear(db, "DELETE FROM [CsGailvtmp]");
    FloorStatement insert(db, "INSERT INTO [CsGailvtmp]([Number],[gailv]) VALUES(?,?)");
    for (auto _ : state) {
        if (mode == 2) db.exec("BEGIN");
        for (const auto& scan : scans) {
            scan->bind(1, sqlite3_int64(0));
            if (mode != 2) {
                scan->run();
                continue;
            }
            clear.run();
            while (scan->step()) {
                insert.bind(1, sqlite3_int64(sqlite3_column_int64(scan->get(), 0)));
                insert.bind(2, sqlite3_int64(sqlite3_column_int64(scan->get(), 1)));
                insert.run();
            }
            scan->reset();
        }
        if (mode == 2) db.exec("COMMIT");
    }
}
BENCHMARK(BM_EveryPageOver4096Draws_Floor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
