// Pictures of the workbench with its condition area over the 4096-draw history, for looking
// at the layout: runs only when LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with
// LOTTO3D_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1920x1080x24" tests/test_workbench_conditions
//   --gtest_filter='ConditionAreaScreenshot*'
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/scripted_ui.h"
#include "common/state.h"
#include "support/history_fixture.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_window.h"

TEST(ConditionAreaScreenshot, RangeAndListModes) {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
    ScriptedUi ui;
    TestUser user;
    user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    g.dbHistory = Database::open(user.historyPath());
    for (int p = 1; p <= 3; ++p) {
        g.PickedCount[p] = 10;
        for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
    }
    resetWorkbenchRoleStates();
    clearWorkbenchRegistrations();
    registerConditionArea();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    ASSERT_TRUE(window);
    window->show();
    QTest::qWait(300);
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("workbench-range.png")));

    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& ds = *findPage("OptDs");
    area.box(ds, 0).setText("1");
    area.box(ds, 1).setText("2");
    area.Page_MouseDown(ds, 1, 0);
    area.Option36().setChecked(true);
    QTest::qWait(100);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("workbench-list.png")));
    window->Form_Unload();
    window.reset();
    clearWorkbenchRegistrations();
    g.dbHistory.reset();
    g.dbFilnum.reset();
}
