// The main window with a 4096-draw history: creating and loading it, and the panel redraw.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <memory>

#include "app/main_window/frmmain.h"
#include "bench_support.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "sqlite_floor.h"
#include "storage/gbk_text.h"

namespace {

// One application and one user with the history, for the whole run.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("frmmain_bench") { storeHistory(); }
};

Environment& env() { return environmentOnce<Environment>(); }

// What entering the system costs: open the databases, read the per-draw arrays, lay out,
// load 4096 draws into memory and the grid, draw the panel.
void BM_CreateAndLoadFrmmain(benchmark::State& state) {
    env();
    for (auto _ : state) {
        g.ParamArraysLoaded = false;
        auto window = std::make_unique<Frmmain>();
        if (g.DrawCount != kMaxDraws) state.SkipWithError("history not loaded");
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndLoadFrmmain)->Unit(benchmark::kMillisecond);

// The same when an action ended between writing the history text and putting it in place:
// the load rewrites the user's history text of 4096 draws.
void BM_CreateAndLoadFrmmain_TextOutOfLine(benchmark::State& state) {
    env();
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeGbkLines(staged, {})) state.SkipWithError("no staged text");
        g.ParamArraysLoaded = false;
        state.ResumeTiming();
        auto window = std::make_unique<Frmmain>();
        if (QFileInfo::exists(staged)) state.SkipWithError("the text was not put right");
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndLoadFrmmain_TextOutOfLine)->Unit(benchmark::kMillisecond);

// What the load must read: the user's three databases opened, every row of fig, the last
// Ylqs row and the ten Gailv rows.
void BM_CreateAndLoadFrmmain_Floor(benchmark::State& state) {
    const QString folder = env().user.folder();
    for (auto _ : state) {
        FloorDb history(env().user.historyPath());
        FloorDb filnum(env().user.filnumPath());
        FloorDb saved(folder + QStringLiteral("/numsave.mdb"));
        if (readFigColumns(history) != kMaxDraws) state.SkipWithError("fig not read");
        FloorStatement omission(history, "SELECT * FROM [Ylqs] ORDER BY rowid DESC LIMIT 1");
        omission.run();
        FloorStatement percents(history,
                                "SELECT [Gailv1], [Gailv2], [Gailv3] FROM [Gailv] "
                                "ORDER BY rowid LIMIT 10");
        percents.run();
    }
}
BENCHMARK(BM_CreateAndLoadFrmmain_Floor)->Unit(benchmark::kMillisecond);

void BM_FormPL(benchmark::State& state) {
    env();
    Frmmain window;
    for (int d : {1, 4, 7}) window.Clisksel(1, d);
    window.Selagan(2, 12);
    window.Clisksel(3, 0);
    for (auto _ : state) window.FormPL();
}
BENCHMARK(BM_FormPL)->Unit(benchmark::kMicrosecond);

}  // namespace
