// Shared main and set-up of every benchmark program.
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "common/state.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

// The test set-up of a user with a history, shared with the tests.
#include "../tests/support/history_fixture.cpp"

// QApplication keeps references to argc_ and argv_ for its whole life, so they are members, as is
// name_, whose bytes argv_[0] points to. All three are declared before app_ and so outlive it.
BenchApplication::BenchApplication(const char* programName) : name_(programName) {
    // QApplication picks its platform while it is constructed, so the variable must be set first.
    // An empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    argv_[0] = name_.data();
    app_ = std::make_unique<QApplication>(argc_, argv_);
}

std::vector<FixtureDraw> benchDraws(int limit) {
    return readFixtureDraws(QStringLiteral(LOTTO3D_BENCH_DATA "/history-4096.txt"), limit);
}

int placeBenchDraws() {
    const std::vector<FixtureDraw> draws = benchDraws();
    // Draw numbers start at 1 and the vector at 0, so draws[0] goes to g.DrawDigits[1].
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
    // Delivers the events pending from show() now, so that the first timed press does not pay for
    // them.
    QApplication::processEvents();
    ConditionArea& area = *window->panel<ConditionArea>();
    area.box(page, page.boxes.low).setText(low);
    area.box(page, page.boxes.high).setText(high);
    for (auto _ : state) {
        // The reset runs with the clock stopped. Without it, later presses would work on the rows
        // as the previous press left them.
        state.PauseTiming();
        resetAll(*g.dbFilnum, "zuhe");
        g.dbFilnum->exec("UPDATE [zuhe] SET [Errnum] = 0, [Fliter] = ''");
        state.ResumeTiming();
        area.Page_MouseDown(page, 1, shift);
    }
    window->Form_Unload();
}

namespace {

constexpr std::string_view kFloorSuffix = "_Floor";

// The console report, and at the end every action beside its floor: the median over
// repetitions of each, in milliseconds, and action / floor in wall and CPU time.
class FloorRatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour codes are written only when stdout is a terminal, so redirected output stays plain
    // text.
    FloorRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean. Those and
            // failed runs are left out, so the medians rest on single measurements.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The multiplier is the number of units in a second: for microseconds 1e3 / 1e6 =
            // 0.001, so 2500 us becomes 2.5 ms.
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Repetitions of a benchmark share its name, so their times gather in one entry.
            Times& times = times_[run.benchmark_name()];
            times.wall.push_back(run.GetAdjustedRealTime() * toMs);
            times.cpu.push_back(run.GetAdjustedCPUTime() * toMs);
        }
    }

    void Finalize() override {
        bool header = false;
        for (const auto& [name, floor] : times_) {
            const size_t at = name.find(kFloorSuffix);
            if (at == std::string::npos) continue;
            // The suffix is cut out of the middle because arguments follow it:
            // BM_EveryPageOver4096Draws_Floor/1 pairs with BM_EveryPageOver4096Draws/1.
            const std::string action = name.substr(0, at) + name.substr(at + kFloorSuffix.size());
            const auto found = times_.find(action);
            // A floor whose action did not run, for instance because a filter excluded it, gets no
            // line.
            if (found == times_.end()) continue;
            if (!header) {
                std::printf("\n%-44s %10s %10s %7s %9s\n", "action beside its floor", "action ms",
                            "floor ms", "ratio", "cpu ratio");
                header = true;
            }
            const double wall = median(found->second.wall), floorWall = median(floor.wall);
            const double cpu = median(found->second.cpu), floorCpu = median(floor.cpu);
            std::printf("%-44s %10.2f %10.2f %7.2f %9.2f\n", action.c_str(), wall, floorWall,
                        wall / floorWall, cpu / floorCpu);
        }
        std::fflush(stdout);
    }

  private:
    struct Times {
        std::vector<double> wall, cpu;
    };
    // Takes a copy, so sorting leaves the stored times alone. The list must not be empty, which
    // holds because ReportRuns adds a time whenever it creates an entry. An even count averages
    // the middle two: 1, 2, 3, 4 gives 2.5.
    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so anything left over is a mistake and ends
    // the program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
