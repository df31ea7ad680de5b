// Committing a corrected digit of draw 1 in a 4096-draw history: every later draw is
// re-derived and rewritten (fig, Ylqs), Gailv and the user's history text are rewritten.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "history/append_draws.h"
#include "history/draw_store.h"
#include "history/grid_edit.h"

namespace {

void BM_CommitDigitOfDrawOne(benchmark::State& state) {
    std::vector<NewDraw> draws;
    for (const FixtureDraw& draw : benchDraws()) draws.push_back({draw.issue, draw.digits});
    if (draws.size() < 4096) state.SkipWithError("history-4096.txt not found");
    TestUser user(QStringLiteral("user"));
    DbPtr history = Database::open(user.historyPath());
    DbPtr filnum = Database::open(user.filnumPath());
    if (!AppendDraws(*history, filnum.get(), draws, AppendMode::ReplaceHistory).ok())
        state.SkipWithError("could not store the history");
    RewriteGailv(*history);

    int digit = 0;
    for (auto _ : state) {
        digit = (digit + 1) % 10;
        const EditResult result = commitGridEdit(*history, filnum.get(), 1, 2, digit);
        if (!result.stored) state.SkipWithError(result.error.toUtf8().constData());
    }
}
BENCHMARK(BM_CommitDigitOfDrawOne)->Unit(benchmark::kMillisecond);

}  // namespace
