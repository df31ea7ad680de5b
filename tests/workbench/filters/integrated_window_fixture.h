/*
 * Sets up tests that need a loaded window with two panels in place. SetUp registers both panels,
 * and open then loads a window of the given role and looks them up, so a test calls open before it
 * touches area or panel, which point into window.
 */
#pragma once
// A workbench window loaded with the condition area and the integrated filter panel.
#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/conditions_fixture.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

class IntegratedWindowTest : public ConditionsTest {
  protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        registerConditionArea();
        registerIntegratedFilter();
    }

    void open(WorkbenchRole role = WorkbenchRole::GAganMB) {
        window = loadWorkbench(role);
        ASSERT_TRUE(window);
        area = window->panel<ConditionArea>();
        panel = window->panel<IntegratedFilterPanel>();
        ASSERT_TRUE(area && panel);
    }

    std::unique_ptr<GAgan> window;
    ConditionArea* area = nullptr;
    IntegratedFilterPanel* panel = nullptr;
};
