// A whole read of the 4096-draw history text into an empty user, as the menu runs it on the
// main window offscreen: backup copy and rename, parsing, derivation, storing in both
// databases, the rewrite of Gailv and the refresh of grid, labels, bars and prompt.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/main_window/frmmain.h"
#include "bench_support.h"
#include "common/state.h"
#include "sqlite_floor.h"
#include "storage/program_folder.h"

namespace {

void BM_WholeReadOf4096Draws(benchmark::State& state) {
    BenchEnvironment env("history_read_bench");
    Frmmain window;
    QDir folder(programPath(k3dHistoryFolder));
    const QString chosen = folder.filePath(QStringLiteral("h.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& name : folder.entryList(QDir::Files)) folder.remove(name);
        g.dbFilnum->exec(QStringLiteral("DELETE FROM [fig]"));
        QFile::copy(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"), chosen);
        env.ui.messageAnswers = {MsgResult::Ok};
        env.ui.fileAnswers = {chosen};
        state.ResumeTiming();

        window.mnuRed_Click();
        if (g.DrawCount != kMaxDraws) state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_WholeReadOf4096Draws)->Unit(benchmark::kMillisecond);

// What the read must store, with the rows already derived: the backup copy of the text saved
// all or nothing, fig and Ylqs emptied and filled in one transaction, the filter copy filled
// in another, the ten Gailv rows rewritten.
void BM_WholeReadOf4096Draws_Floor(benchmark::State& state) {
    const FloorHistory rows = benchHistoryRows();
    FloorFile historyFile(TemplateKind::History), filnumFile(TemplateKind::Filnum);
    FloorDb& history = historyFile.db();
    FloorDb& filnum = filnumFile.db();
    FloorStatement copy(filnum, copyInsertSql());
    FloorStatement gailv(history, QStringLiteral("UPDATE [Gailv] SET [Number1] = ?, [Number2] = ?, "
                                                 "[Number3] = ?, [Gailv1] = ?, [Gailv2] = ?, "
                                                 "[Gailv3] = ? WHERE rowid = ?"));
    QTemporaryDir textDir;
    const QString backup = textDir.filePath(QStringLiteral("h.txt By bench.TXT"));
    for (auto _ : state) {
        state.PauseTiming();
        filnum.exec("DELETE FROM [fig]");
        state.ResumeTiming();

        QFile text(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"));
        if (!text.open(QIODevice::ReadOnly)) state.SkipWithError("history-4096.txt not found");
        saveFloorFile(backup, text.readAll());
        storeHistoryRows(history, rows);
        filnum.exec("BEGIN");
        for (const FloorRow& row : rows.copy) runRow(copy, row);
        filnum.exec("COMMIT");
        history.exec("BEGIN");
        for (int k = 0; k < 10; ++k) {
            const FloorValue digit{false, k, 0}, percent{true, 0, 10.0};
            runRow(gailv, {digit, digit, digit, percent, percent, percent, {false, k + 1, 0}});
        }
        history.exec("COMMIT");
    }
}
BENCHMARK(BM_WholeReadOf4096Draws_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
