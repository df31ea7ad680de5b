#pragma once
// The set-up the benchmark programs share: their application, the user they run as with the
// 4096-draw bench history, and one press of a condition page.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "../tests/support/history_fixture.h"
#include "support/scripted_ui.h"

namespace benchmark {
class State;
}
struct ConditionPage;

// The application of a benchmark program, on the offscreen platform unless QT_QPA_PLATFORM
// names another.
class BenchApplication {
  public:
    explicit BenchApplication(const char* programName);
    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

  private:
    QByteArray name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

// The draws of the bench history text (bench/data/history-4096.txt), at most `limit`.
std::vector<FixtureDraw> benchDraws(int limit = kMaxDraws);

// Places the draws of the bench history into g.DrawDigits[1..n] and returns n (0 when the text
// is missing); nothing else in g changes.
int placeBenchDraws();

// The one Environment of a benchmark program, made on first use and kept to its end.
template <typename Environment>
Environment& environmentOnce() {
    static Environment environment;
    return environment;
}

// A program's application, scripted answers in place of every dialog, and the user "bench"
// entered in a temporary program folder (see TestUser). The user goes first, which closes
// g's databases while the application still runs.
struct BenchEnvironment {
    explicit BenchEnvironment(const char* programName);

    // Stores the first `limit` draws of the bench history for the user as a whole read of the
    // text stores them; g.DrawCount tells how many were stored.
    void storeHistory(int limit = kMaxDraws);
    // Opens the user's filter database as g.dbFilnum.
    void openFilterDatabase();
    // Opens the user's history database as g.dbHistory.
    void openHistoryDatabase();

    BenchApplication app;
    ScriptedUi ui;
    TestUser user{QStringLiteral("bench")};
};

// Presses a condition page of a freshly loaded and shown GAgan window with the range low~high
// typed into its boxes; before each (timed) press every row of zuhe is back in, without
// reasons or error counts. `shift` as the mouse press passes it (IntegratedFilterShift counts).
void pressPageOnWindow(benchmark::State& state, const ConditionPage& page, const QString& low,
                       const QString& high, int16_t shift);
