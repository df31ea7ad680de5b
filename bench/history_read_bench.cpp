// A whole read of the 4096-draw history text into an empty user, as the menu runs it on the
// main window offscreen: backup copy and rename, parsing, derivation, storing in both
// databases, the rewrite of Gailv and the refresh of grid, labels, bars and prompt.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "app/frmmain.h"
#include "bench_support.h"
#include "common/program_folder.h"
#include "common/state.h"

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

}  // namespace
