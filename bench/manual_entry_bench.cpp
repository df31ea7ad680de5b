// Typing one draw into the digit boxes of the main window (offscreen) on top of a 4095-draw
// history: derivation, the rows of both databases, Gailv, the settings section, the rewrite
// of the history text and the refresh of grid, labels, bars and prompt.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "app/main_window/frmmain.h"
#include "bench_support.h"
#include "common/state.h"

namespace {

void BM_ManualEntryOnTopOf4095Draws(benchmark::State& state) {
    BenchEnvironment env("manual_entry_bench");
    env.storeHistory(kMaxDraws - 1);
    Frmmain window;
    if (g.DrawCount != kMaxDraws - 1) state.SkipWithError("history not loaded");
    for (auto _ : state) {
        state.PauseTiming();
        window.digitEntry(1)->setText(QStringLiteral("3"));
        window.digitEntry(2)->setText(QStringLiteral("5"));
        state.ResumeTiming();

        window.digitEntry(3)->setText(QStringLiteral("4"));

        state.PauseTiming();
        if (g.DrawCount != kMaxDraws) state.SkipWithError("draw not stored");
        window.CmdDellst_Click();
        g.dbFilnum->exec(
            QStringLiteral("DELETE FROM [fig] WHERE rowid = (SELECT max(rowid) FROM [fig])"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManualEntryOnTopOf4095Draws)->Unit(benchmark::kMillisecond);

}  // namespace
