// Frequency picks on a 4096-draw history, all three positions: over the last 100 draws and
// over an interval of issues (count into Gailvtmp, rank, walk), and over all draws (Gailv).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/main_window_api.h"
#include "common/state.h"
#include "selection/frequency_picks.h"
#include "selection/pick_state.h"

namespace {

// The pick operations alone, as the main window runs them minus the drawing.
class PickStateOnly final : public MainWindowApi {
  public:
    void Clisksel(int16_t Bt, int16_t Idxnum) override { togglePick(Bt, Idxnum); }
    void CliskselCmd(int16_t Bt, int16_t Idxnum) override { togglePick(Bt, Idxnum); }
    void CliskselAdd(int16_t Bt, int16_t Idxnum) override { addPick(Bt, Idxnum); }
    void Selagan(int16_t Bt, int16_t Idxnum) override { pickWholePosition(Bt, Idxnum); }
    void FormPL() override {}
    void ShowPickLooks() override {}
    float workScaleX() const override { return 1; }
    float workScaleY() const override { return 1; }
    QWidget* widget() override { return nullptr; }
};

// A user whose history holds the 4096 draws of the benchmark data, Gailv included.
struct History {
    History() {
        user.storeHistory(benchDraws());
        g.dbHistory = Database::open(user.historyPath());
    }
    TestUser user;
};

void runPick(benchmark::State& state, const RangeChoice& range) {
    History history;
    if (g.DrawCount != kMaxDraws) state.SkipWithError("history not stored");
    PickStateOnly picks;
    for (auto _ : state) {
        for (int p = 1; p <= 3; ++p) pickWholePosition(p, kClearPicks);
        frequencyPick(*g.dbHistory, picks, {1, 2, 3}, Frequency::High, 3, range, g.DrawCount);
        benchmark::DoNotOptimize(g.PickedCount);
    }
}

void BM_FrequencyPickLast100Draws(benchmark::State& state) {
    runPick(state, {PickRange::RecentDraws, 0, 0, 100});
}
BENCHMARK(BM_FrequencyPickLast100Draws)->Unit(benchmark::kMillisecond);

void BM_FrequencyPickInterval(benchmark::State& state) {
    runPick(state, {PickRange::Interval, 2008001, 2012365, 0});
}
BENCHMARK(BM_FrequencyPickInterval)->Unit(benchmark::kMillisecond);

void BM_FrequencyPickAllDraws(benchmark::State& state) { runPick(state, {}); }
BENCHMARK(BM_FrequencyPickAllDraws)->Unit(benchmark::kMillisecond);

}  // namespace
