// Peak resident memory of the program with its heaviest windows open at once: the main
// window on a 4096-draw history, the history analysis window and the workbench on 1000 rows.
#include <benchmark/benchmark.h>

#include <QFile>

#include "analysis/frmpic.h"
#include "app/main_window/frmmain.h"
#include "app/main_window/wiring.h"
#include "bench_support.h"
#include "common/state.h"
#include "workbench/combination_model.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The process's peak resident set (VmHWM) in megabytes; 0 when it cannot be read.
double peakResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

void BM_PeakMemoryWithWindowsOpen(benchmark::State& state) {
    BenchEnvironment env("memory_bench");
    env.storeHistory();
    wireApplication();
    pickEveryDigit();
    for (auto _ : state) {
        Frmmain main;
        main.show();
        Frmpic* analysis = Frmpic::reopen();
        std::unique_ptr<GAgan> workbench = loadWorkbench(WorkbenchRole::GAgan, &main);
        workbench->show();
        QApplication::processEvents();
        if (g.DrawCount != kMaxDraws || workbench->gridModel().rowCount() < 1000)
            state.SkipWithError("history or workbench not loaded");
        state.counters["peak_MB"] = peakResidentMegabytes();
        state.SetLabel("wanted: under 80 MB");
        workbench->Form_Unload();
        analysis->close();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PeakMemoryWithWindowsOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
