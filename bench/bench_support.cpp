// Shared main and set-up of every benchmark program.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

BenchApplication::BenchApplication(const char* programName) : name_(programName) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    argv_[0] = name_.data();
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

std::vector<FixtureDraw> benchDraws(int limit) {
    return readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"), limit);
}

int placeBenchDraws() {
    const std::vector<FixtureDraw> draws = benchDraws();
    for (int n = 1; n <= static_cast<int>(draws.size()); ++n) {
        const FixtureDraw& draw = draws[n - 1];
        g.DrawDigits[n] = {draw.issue, draw.digits[0], draw.digits[1], draw.digits[2]};
    }
    return static_cast<int>(draws.size());
}

BenchEnvironment::BenchEnvironment(const char* programName) : app(programName) {}

void BenchEnvironment::storeHistory(int limit) { user.storeHistory(benchDraws(limit)); }

void BenchEnvironment::openFilterDatabase() { g.dbFilnum = Database::open(user.filnumPath()); }

void BenchEnvironment::openHistoryDatabase() { g.dbHistory = Database::open(user.historyPath()); }

void pressPageOnWindow(benchmark::State& state, const ConditionPage& page, const QString& low,
                       const QString& high, int16_t shift) {
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    window->show();
    QApplication::processEvents();
    ConditionArea& area = *window->panel<ConditionArea>();
    area.box(page, page.boxes.low).setText(low);
    area.box(page, page.boxes.high).setText(high);
    for (auto _ : state) {
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        g.dbFilnum->exec("UPDATE [zuhe] SET [Errnum] = 0, [Fliter] = ''");
        state.ResumeTiming();
        area.Page_MouseDown(page, 1, shift);
    }
    window->Form_Unload();
}

BENCHMARK_MAIN();
