// Pictures of the workbench with its condition area over the 4096-draw history, for looking
// at the layout (see support/screenshots.h): tests/test_workbench_conditions
//   --gtest_filter='ConditionAreaScreenshot*'
#include <QLineEdit>
#include <QRadioButton>

#include "support/screenshots.h"
#include "support/workbench_screens.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

TEST(ConditionAreaScreenshot, RangeAndListModes) {
    SKIP_UNLESS_SCREENSHOTS();
    WorkbenchScreens screens(WorkbenchScreens::History::Open);
    registerConditionArea();
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
    ASSERT_TRUE(window);
    saveScreenshot(*window, "workbench-range.png");

    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& ds = *findPage("OptDs");
    area.box(ds, 0).setText("1");
    area.box(ds, 1).setText("2");
    area.Page_MouseDown(ds, 1, 0);
    area.Option36().setChecked(true);
    saveScreenshot(*window, "workbench-list.png", 100);
    window->Form_Unload();
}
