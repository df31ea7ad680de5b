#pragma once
// A user with open history, filter and saved-selection databases, the dialog service
// scripted, and a stand-in main window whose pick operations are those of the pick state,
// recording every call so tests see the order of picks.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <vector>

#include "common/main_window_api.h"
#include "common/state.h"
#include "selection/frmnmfind.h"
#include "selection/frmsltnum.h"
#include "selection/frmxhfw.h"
#include "selection/pick_state.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

struct PickCall {
    char op;  // 'T' toggle, 'A' add, 'S' whole position
    int position;
    int arg;
    bool operator==(const PickCall&) const = default;
};

class FakePicks final : public MainWindowApi {
  public:
    void Clisksel(int16_t Bt, int16_t Idxnum) override {
        calls.push_back({'T', Bt, Idxnum});
        togglePick(Bt, Idxnum);
    }
    void CliskselCmd(int16_t Bt, int16_t Idxnum) override { Clisksel(Bt, Idxnum); }
    void CliskselAdd(int16_t Bt, int16_t Idxnum) override {
        calls.push_back({'A', Bt, Idxnum});
        addPick(Bt, Idxnum);
    }
    void Selagan(int16_t Bt, int16_t Idxnum) override {
        calls.push_back({'S', Bt, Idxnum});
        pickWholePosition(Bt, Idxnum);
    }
    void FormPL() override {}
    void ShowPickLooks() override {}
    float workScaleX() const override { return 1; }
    float workScaleY() const override { return 1; }
    QWidget* widget() override { return nullptr; }

    std::vector<PickCall> calls;
};

// The picks of a position in pick order.
inline std::vector<int> picksAt(int p) {
    std::vector<int> list;
    for (int j = 1; j <= g.PickedCount[p]; ++j) list.push_back(g.PickedDigits[p][j]);
    return list;
}

class SelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        g.dbHistory = Database::open(user.historyPath());
        g.dbFilnum = Database::open(user.filnumPath());
        g.dbSave = Database::open(user.folder() + QStringLiteral("/numsave.mdb"));
        setMainWindow(&picks);
        frmSltnum::intSelect = 0;
    }
    void TearDown() override {
        delete frmSltnum::instance();
        frmnmFind::unload();
        frmXhfw::unload();
        setMainWindow(nullptr);
    }

    // Stores draws given as "issue digits" pairs, e.g. {2004001, 123}.
    void storeDraws(const std::vector<std::pair<int32_t, int>>& draws) {
        std::vector<FixtureDraw> fixture;
        for (const auto& [issue, digits] : draws)
            fixture.push_back({issue, {digits / 100, digits / 10 % 10, digits % 10}});
        storeFixtureDraws(*g.dbHistory, g.dbFilnum.get(), fixture);
    }
    void store4096() {
        storeFixtureDraws(*g.dbHistory, g.dbFilnum.get(),
                          readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    }
    // Picks digits at a position through the pick state, as a user's clicks would.
    static void pick(int p, const std::vector<int>& digits) {
        for (const int d : digits) togglePick(p, d);
    }
    static int count(Database& db, const QString& sql, const QVariantList& params = {}) {
        return db.scalar(sql, params).toInt();
    }

    TestUser user;
    ScriptedUi ui;
    FakePicks picks;
};
