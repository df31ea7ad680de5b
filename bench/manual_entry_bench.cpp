// Typing one draw into the digit boxes of the main window (offscreen) on top of a 4095-draw
// history: derivation, the rows of both databases, Gailv, the settings section, the rewrite
// of the history text and the refresh of grid, labels, bars and prompt; beside an empty folder
// of replaced copies, beside one of 30 files of draws of their own and beside one of 30 texts
// that deletes left there, and beside copies of the history another program holds open, on a
// local folder and on a network one.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <cerrno>
#include <functional>
#include <memory>

#include "app/main_window/frmmain.h"
#include "bench_support.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "history/keeping/replaced_copies.h"
#include "storage/all_or_nothing.h"
#include "support/network_folder.h"

namespace {

// The draws 1..DrawCount as the history holds them.
std::vector<NewDraw> heldDraws() {
    std::vector<NewDraw> draws;
    for (int n = 1; n <= g.DrawCount; ++n)
        draws.push_back(
            {g.DrawDigits[n][0], {g.DrawDigits[n][1], g.DrawDigits[n][2], g.DrawDigits[n][3]}});
    return draws;
}

// `files` files of the replaced copies, each holding the draws `drawsOf(n)` gives for the nth,
// read once by the session as a delete's tidy reads them. None goes at that tidy: each holds a
// draw of its own, or `holders` get a handle open on each, as a reader holds a file.
void putReplacedCopies(benchmark::State& state, int files,
                       const std::function<std::vector<NewDraw>(int n)>& drawsOf,
                       std::vector<std::unique_ptr<QFile>>* holders = nullptr) {
    if (files == 0) return;
    const QDir folder(replacedCopiesFolder());
    if (!QDir().mkpath(folder.path())) state.SkipWithError("no folder of replaced copies");
    // Put there today: none is old enough to go by age.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= files; ++n) {
        const QString path = folder.filePath(
            g.CurrentUser + QStringLiteral(" 替换 %1 第%2份.TXT").arg(stamp).arg(n));
        if (!saveFile(path, historyTextBytes(drawsOf(n))))
            state.SkipWithError("replaced copy not written");
        if (!holders) continue;
        holders->push_back(std::make_unique<QFile>(path));
        if (!holders->back()->open(QIODevice::ReadOnly)) state.SkipWithError("copy not held");
    }
    tidyReplacedCopies(g.CurrentUser, drawKeysOf(heldDraws()));
    if (replacedCopies(g.CurrentUser).size() != files) state.SkipWithError("replaced copies gone");
}

// 4000 draws that neither the history nor another file holds.
std::function<std::vector<NewDraw>(int n)> ownDraws() {
    return [draws = benchDraws(4000)](int n) {
        std::vector<NewDraw> own;
        for (size_t i = 0; i < draws.size(); ++i)
            own.push_back({int32_t(5000000 + n * 10000 + i), draws[i].digits});
        return own;
    };
}

// The text before a delete: the history's draws and, after them, the draw deleted, numbered
// next with other digits than the entry's "354" each time. Beside the history the entry makes,
// each lacks one draw of it and holds one of its own, its last.
std::function<std::vector<NewDraw>(int n)> textsBeforeDeletes() {
    return [held = heldDraws()](int n) {
        std::vector<NewDraw> text = held;
        text.push_back({nextIssue(held.back().issue), {n / 10, n % 10, 9}});
        return text;
    };
}

void typeOneDrawAndDeleteIt(benchmark::State& state, Frmmain& window) {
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

// One draw typed on top of 4095 draws, beside `range(0)` files of the replaced copies the
// session has read, each of the draws `copies()` gives (made once the history is loaded).
void typeBesideReplacedCopies(benchmark::State& state,
                              std::function<std::vector<NewDraw>(int n)> (*copies)()) {
    BenchEnvironment env("manual_entry_bench");
    env.storeHistory(kMaxDraws - 1);
    Frmmain window;
    if (g.DrawCount != kMaxDraws - 1) state.SkipWithError("history not loaded");
    putReplacedCopies(state, int(state.range(0)), copies());
    typeOneDrawAndDeleteIt(state, window);
}

// Beside files of draws of their own: an entry costs the same beside many as beside none.
void BM_ManualEntryOnTopOf4095Draws(benchmark::State& state) {
    typeBesideReplacedCopies(state, ownDraws);
}
BENCHMARK(BM_ManualEntryOnTopOf4095Draws)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// One draw typed on top of 4095 draws, beside `range(0)` copies of the history that another
// program holds open: the tidy could not let them go and does not take them aside and read them
// again at each entry.
void typeBesideHeldCopies(benchmark::State& state) {
    BenchEnvironment env("manual_entry_bench");
    env.storeHistory(kMaxDraws - 1);
    Frmmain window;
    if (g.DrawCount != kMaxDraws - 1) state.SkipWithError("history not loaded");
    std::vector<std::unique_ptr<QFile>> holders;
    putReplacedCopies(
        state, int(state.range(0)), [held = heldDraws()](int) { return held; }, &holders);
    typeOneDrawAndDeleteIt(state, window);
}

// Beside copies of the history another program holds open, as where a file system grants no
// lease every text an entry lets go stays: an entry costs the same beside many as beside none.
void BM_ManualEntryBesideHeldCopies(benchmark::State& state) { typeBesideHeldCopies(state); }
BENCHMARK(BM_ManualEntryBesideHeldCopies)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The same on an NFS folder, which grants no lease: whether each copy is still held is told by
// the open files of this machine's processes, one walk of /proc for all of them.
void BM_ManualEntryBesideHeldCopiesOnNfs(benchmark::State& state) {
    const NetworkFolder nfs(EAGAIN, kNfsKind);
    typeBesideHeldCopies(state);
}
BENCHMARK(BM_ManualEntryBesideHeldCopiesOnNfs)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

// Beside texts that deletes left there, each the history but one draw and one draw of its own:
// their draws the history holds cost the tidy nothing.
void BM_ManualEntryBesideTextsBeforeDeletes(benchmark::State& state) {
    typeBesideReplacedCopies(state, textsBeforeDeletes);
}
BENCHMARK(BM_ManualEntryBesideTextsBeforeDeletes)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
