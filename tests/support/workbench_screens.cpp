/*
 * Stores the history before opening it, and clears the panel registrations at both ends, so
 * screens made one after another do not meet each other's panels.
 */
#include "workbench_screens.h"

#include "common/state.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"

WorkbenchScreens::WorkbenchScreens(History history) {
    user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    if (history == History::Open) g.dbHistory = Database::open(user.historyPath());
    pickEveryDigit();
    resetWorkbenchRoleStates();
    clearWorkbenchRegistrations();
}

WorkbenchScreens::~WorkbenchScreens() { clearWorkbenchRegistrations(); }
