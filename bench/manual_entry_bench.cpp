// Typing one draw into the digit boxes of the main window (offscreen) on top of a 4095-draw
// history: derivation, the rows of both databases, Gailv, the settings section, the rewrite
// of the history text and the refresh of grid, labels, bars and prompt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "app/frmmain.h"
#include "common/scripted_ui.h"
#include "common/state.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

namespace {

struct Environment {
    Environment() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "manual_entry_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        user = std::make_unique<TestUser>();
        user->storeHistory(readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"),
                                            kMaxDraws - 1));
    }
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TestUser> user;
    ScriptedUi ui;
};

void BM_ManualEntryOnTopOf4095Draws(benchmark::State& state) {
    Environment env;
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
