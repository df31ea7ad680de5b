// The prize check and printing on a 1000-row table: the prize-check window's load (scoring,
// both lists, totals), its sort, the return button's report, and the print button's list
// written to "Print.txt" and shown in the preview.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/state.h"
#include "output/gagandj.h"
#include "output/print_num_list.h"
#include "workbench/combination_table.h"
#include "workbench/number_list.h"

namespace {

// One application and one user whose zuhe holds all 1000 combinations, a third filtered out.
struct Environment : BenchEnvironment {
    Environment() : BenchEnvironment("output_bench") {
        openFilterDatabase();
        PickLists all;
        for (auto& digits : all)
            for (int d = 0; d <= 9; ++d) digits.push_back(d);
        buildCombinationTable(*g.dbFilnum, all);
        g.dbFilnum->exec("UPDATE [zuhe] SET [unslt] = -1, [Fliter] = 'bench' WHERE [idx] % 3 = 0");
        g.DrawCount = 1;
        g.DrawDigits[1] = {2004001, 3, 5, 4};
        g.PrizeCheckTable = "zuhe";
        setNumberList(rowsInQuery("zuhe", false));
        ui.onModal = [](QDialog&) { return 0; };
    }
};

Environment& env() { return environmentOnce<Environment>(); }

void BM_PrizeCheckLoad1000Rows(benchmark::State& state) {
    env();
    for (auto _ : state) {
        GAganDj window;
        window.Form_Load();
        benchmark::DoNotOptimize(window.totals().income);
    }
}
BENCHMARK(BM_PrizeCheckLoad1000Rows)->Unit(benchmark::kMillisecond);

void BM_PrizeCheckSort(benchmark::State& state) {
    env();
    GAganDj window;
    window.Form_Load();
    for (auto _ : state) window.Command1_Click();
}
BENCHMARK(BM_PrizeCheckSort)->Unit(benchmark::kMillisecond);

void BM_PrizeCheckReturnWithReport(benchmark::State& state) {
    env();
    GAganDj window;
    window.Form_Load();
    for (auto _ : state) window.cmdQut_Click();
}
BENCHMARK(BM_PrizeCheckReturnWithReport)->Unit(benchmark::kMillisecond);

void BM_PrintNumList667Rows(benchmark::State& state) {
    env();
    for (auto _ : state) PrintNumList(6);
}
BENCHMARK(BM_PrintNumList667Rows)->Unit(benchmark::kMillisecond);

}  // namespace
