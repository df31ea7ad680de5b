/*
 * Gives analysis tests an open history database, a scripted dialog service and a main window that
 * needs no real widget. SetUp opens the user's database into g.dbHistory and registers the fake
 * window, through which code under test changes picks and asks for redraws. Both store overloads
 * write through g.dbHistory, so they work only after SetUp.
 */
#pragma once
// A user with an open history database, the dialog service scripted and a stand-in main
// window whose pick operations are those of the pick state, recording toggles and redraws.
#include <gtest/gtest.h>

#include <vector>

#include "common/main_window_api.h"
#include "common/state.h"
#include "selection/pick_state.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

class FakeMainWindow final : public MainWindowApi {
  public:
    void Clisksel(int16_t Bt, int16_t Idxnum) override {
        toggles.push_back({Bt, Idxnum});
        togglePick(Bt, Idxnum);
    }
    // Forwarding through Clisksel puts these calls in toggles as well; CliskselAdd and Selagan
    // change picks without leaving an entry there.
    void CliskselCmd(int16_t Bt, int16_t Idxnum) override { Clisksel(Bt, Idxnum); }
    void CliskselAdd(int16_t Bt, int16_t Idxnum) override { addPick(Bt, Idxnum); }
    void Selagan(int16_t Bt, int16_t Idxnum) override { pickWholePosition(Bt, Idxnum); }
    void FormPL() override { ++redraws; }
    void ShowPickLooks() override {}
    float workScaleX() const override { return 1; }
    float workScaleY() const override { return 1; }
    QWidget* widget() override { return nullptr; }

    std::vector<std::pair<int, int>> toggles;  // (position, digit)
    int redraws = 0;
};

// Draws as three-digit numbers, issues 2004001, 2004002, ...
inline std::vector<FixtureDraw> drawsOf(const std::vector<int>& digits,
                                        int32_t firstIssue = 2004001) {
    // Integer division splits each number, so 354 becomes 3, 5, 4 and 7 becomes 0, 0, 7.
    std::vector<FixtureDraw> draws;
    for (size_t i = 0; i < digits.size(); ++i)
        draws.push_back(
            {firstIssue + int32_t(i), {digits[i] / 100, digits[i] / 10 % 10, digits[i] % 10}});
    return draws;
}

class AnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        g.dbHistory = Database::open(user.historyPath());
        setMainWindow(&mainWindow);
    }
    // mainWindow dies with the fixture, so the registered pointer must be cleared first.
    void TearDown() override { setMainWindow(nullptr); }

    void store(const std::vector<int>& digits) {
        storeFixtureDraws(*g.dbHistory, nullptr, drawsOf(digits));
    }
    void store(const std::vector<FixtureDraw>& draws) {
        storeFixtureDraws(*g.dbHistory, nullptr, draws);
    }
    void store4096() { store(readFixtureDraws(history4096(LOTTO3D_FIXTURES))); }

    TestUser user;
    ScriptedUi ui;
    FakeMainWindow mainWindow;
};
