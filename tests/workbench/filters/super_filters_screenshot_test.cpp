// A picture of the workbench with its super-filter frame after a history filter ran, for
// looking at the layout: runs only when LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with
// LOTTO3D_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1920x1080x24" tests/test_workbench_filters
//   --gtest_filter='SuperFiltersScreenshot*'
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "common/scripted_ui.h"
#include "common/state.h"
#include "support/history_fixture.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_window.h"

TEST(SuperFiltersScreenshot, AfterTheOddEvenFilter) {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
    ScriptedUi ui;
    TestUser user;
    user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    for (int p = 1; p <= 3; ++p) {
        g.PickedCount[p] = 10;
        for (int d = 0; d <= 9; ++d) g.PickedDigits[p][d + 1] = int16_t(d);
    }
    resetWorkbenchRoleStates();
    clearWorkbenchRegistrations();
    registerConditionArea();
    registerSuperFilters();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    ASSERT_TRUE(window);
    window->show();
    QTest::qWait(300);
    ui.inputAnswers = {QStringLiteral("10")};
    window->panel<SuperFilterPanel>()->Option2_MouseDown(1, 0, 0, 0);
    QTest::qWait(100);
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("workbench-super-filters.png")));
    window->Form_Unload();
    window.reset();
    clearWorkbenchRegistrations();
    g.dbFilnum.reset();
}
