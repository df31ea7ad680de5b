// Deriving and storing a whole 4096-draw history, as reading a history text does.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/schema.h"
#include "history/draw_record.h"
#include "history/draw_store.h"

namespace {

// Places the draws of the bench history ("IIIIIII DDD" per line) into g.DrawDigits.
int loadHistory() {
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
    return n;
}

void deriveAll(int count) {
    g.CurrentOmission = {};
    for (int n = 1; n <= count; ++n) DeriveDrawParams(n);
}

void BM_DeriveHistory(benchmark::State& state) {
    const int count = loadHistory();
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
    const int count = loadHistory();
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

}  // namespace
