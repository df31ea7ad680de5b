// A picture of the workbench with its super-filter frame after a history filter ran, for
// looking at the layout (see support/screenshots.h): tests/test_workbench_filters
//   --gtest_filter='SuperFiltersScreenshot*'
#include <QTest>

#include "support/screenshots.h"
#include "support/workbench_screens.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

TEST(SuperFiltersScreenshot, AfterTheOddEvenFilter) {
    SKIP_UNLESS_SCREENSHOTS();
    WorkbenchScreens screens(WorkbenchScreens::History::Closed);
    registerConditionArea();
    registerSuperFilters();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    ASSERT_TRUE(window);
    window->show();
    QTest::qWait(300);
    screens.ui.inputAnswers = {QStringLiteral("10")};
    window->panel<SuperFilterPanel>()->Option2_MouseDown(1, 0, 0, 0);
    saveScreenshot(*window, "workbench-super-filters.png", 100);
    window->Form_Unload();
}
