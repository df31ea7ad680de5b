// Pictures of the history analysis window and its views on the 4096-draw history, for
// looking at their layout on a real screen (see support/screenshots.h):
// tests/test_analysis --gtest_filter='AnalysisScreenshot*'
#include "analysis/frm3d_charts.h"
#include "analysis/frm3dtec.h"
#include "analysis/frm3dtj.h"
#include "analysis/frmgl.h"
#include "analysis/frmgs.h"
#include "analysis/frmjcsarr.h"
#include "analysis/frmpic.h"
#include "analysis/frmxg.h"
#include "analysis/view_params.h"
#include "analysis_fixture.h"
#include "support/screenshots.h"

namespace {

class AnalysisScreenshot : public AnalysisTest {
  protected:
    void SetUp() override {
        // The check comes first, so that a skipped run does not load the 4096 draws.
        SKIP_UNLESS_SCREENSHOTS();
        AnalysisTest::SetUp();
        store4096();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skipped SetUp; with no hub open, deleting null
        // does nothing. The hub goes before the base class clears the main window pointer, so its
        // destruction still finds one registered.
        delete Frmpic::instance();
        AnalysisTest::TearDown();
    }
};

TEST_F(AnalysisScreenshot, HubWindowAndViews) {
    // Picked before the hub opens, so that its grid has a pick to show.
    togglePick(1, 3);
    Frmpic* hub = Frmpic::reopen();
    saveScreenshot(*hub, "frmpic.png", 500);

    for (const char* column : {"ZnumY", "CnumSj"}) {
        // The column reaches the view through this global, so it is set before the window is built
        // and activated.
        ParamColumnName = column;
        frm3Dtec trend;
        trend.Form_Activate();
        saveScreenshot(trend, QStringLiteral("frm3dtec-%1.png").arg(column));
    }
    ParamColumnName = "Sumnum";
    frm3Dtj distribution;
    distribution.Form_Activate();
    saveScreenshot(distribution, "frm3dtj.png");

    FrmJcsarr list;
    list.Form_Load();
    saveScreenshot(list, "frmjcsarr.png");

    frmGl moments;
    moments.Form_Load();
    saveScreenshot(moments, "frmgl.png");

    FrmXg pairs;
    pairs.Form_Load();
    saveScreenshot(pairs, "frmxg.png");

    // Lag 1 pictures the table that skips a draw; it must be set before Form_Load.
    FollowLag = 1;
    FrmGs follow;
    follow.Form_Load();
    saveScreenshot(follow, "frmgs.png");

    frm3D lines;
    lines.Form_Load();
    saveScreenshot(lines, "frm3d.png");
    FrmCir pies;
    pies.Form_Load();
    saveScreenshot(pies, "frmcir.png");
}

}  // namespace

// The digit lines over a few draws and a distribution with nothing to count.
TEST(AnalysisFewDrawsScreenshot, DigitLinesAndAnEmptyDistribution) {
    SKIP_UNLESS_SCREENSHOTS();
    TestUser user;
    // There is no AnalysisTest fixture here, so the database must be opened before the next line
    // dereferences it.
    g.dbHistory = Database::open(user.historyPath());
    storeFixtureDraws(*g.dbHistory, nullptr, drawsOf({354, 384, 120, 907}));
    frm3D lines;
    lines.Form_Load();
    saveScreenshot(lines, "frm3d-four-draws.png");
    frm3Dtj distribution;
    // The parameter is passed directly here, in place of ParamColumnName and Form_Activate.
    distribution.Canshutj("fig4");
    saveScreenshot(distribution, "frm3dtj-empty.png");
}
