// Loading the per-draw arrays from a 4096-row fig table.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/schema.h"
#include "common/state.h"
#include "history/draw_record.h"
#include "history/draw_store.h"

namespace {
// Derives and stores the bench history; returns the number of draws stored.
int fillHistory(Database& db) {
    QFile file(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    QTextStream in(&file);
    DrawRowWriter writer(db);
    Database::Transaction tx(db);
    int n = 0;
    while (n < kMaxDraws && !in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.size() < 11) continue;
        ++n;
        g.DrawDigits[n] = {line.left(7).toInt(), line[8].digitValue(), line[9].digitValue(),
                           line[10].digitValue()};
        DeriveDrawParams(n);
        writer.writeFig(n);
        writer.writeYlqs(n);
    }
    tx.commit();
    return n;
}
}  // namespace

static void BM_LoadParamArrays(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.mdb"));
    createTemplateDatabase(path, TemplateKind::History);
    resetProgramState();
    g.dbHistory = Database::open(path);
    if (fillHistory(*g.dbHistory) != kMaxDraws) state.SkipWithError("history-4096.txt not found");
    for (auto _ : state) {
        g.ParamArraysLoaded = false;
        LoadParamArrays();
        benchmark::DoNotOptimize(g.Params.ParamSumnum[4096]);
    }
    g.dbHistory.reset();
}
BENCHMARK(BM_LoadParamArrays)->Unit(benchmark::kMillisecond);
