// Deriving and storing a whole 4096-draw history, as reading a history text does.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench_support.h"
#include "history/draw_record.h"
#include "history/draw_store.h"
#include "sqlite_floor.h"
#include "storage/schema.h"

namespace {

void deriveAll(int count) {
    g.CurrentOmission = {};
    for (int n = 1; n <= count; ++n) DeriveDrawParams(n);
}

void BM_DeriveHistory(benchmark::State& state) {
    const int count = placeBenchDraws();
    if (count == 0) state.SkipWithError("history-4096.txt not found");
    for (auto _ : state) {
        deriveAll(count);
        benchmark::DoNotOptimize(g.Params.ParamZnumY[count]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeriveHistory)->Unit(benchmark::kMillisecond);

// The whole append of a history file: derive each draw and write its fig and Ylqs rows
// in one transaction.
void BM_DeriveAndStoreHistory(benchmark::State& state) {
    const int count = placeBenchDraws();
    if (count == 0) state.SkipWithError("history-4096.txt not found");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.mdb"));
    createTemplateDatabase(path, TemplateKind::History);
    DbPtr db = Database::open(path);
    for (auto _ : state) {
        db->exec(QStringLiteral("DELETE FROM fig"));
        db->exec(QStringLiteral("DELETE FROM Ylqs"));
        g.CurrentOmission = {};
        Database::Transaction transaction(*db);
        DrawRowWriter writer(*db);
        for (int n = 1; n <= count; ++n) {
            DeriveDrawParams(n);
            writer.writeFig(n);
            writer.writeYlqs(n);
        }
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeriveAndStoreHistory)->Unit(benchmark::kMillisecond);

// The same rows, already derived, stored in one transaction.
void BM_DeriveAndStoreHistory_Floor(benchmark::State& state) {
    const FloorHistory rows = benchHistoryRows();
    FloorFile file(TemplateKind::History);
    FloorDb& db = file.db();
    for (auto _ : state) storeHistoryRows(db, rows);
    state.SetItemsProcessed(state.iterations() * int64_t(rows.fig.size()));
}
BENCHMARK(BM_DeriveAndStoreHistory_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
