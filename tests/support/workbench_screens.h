#pragma once
// What the pictures of the workbench share: dialogs answered by script, a user with the
// 4096-draw history, every digit picked, and the workbench's panels and role states as a
// fresh program has them. On the way out the panels are unregistered and g is reset with the
// user (windows made after this are gone by then).
#include "common/scripted_ui.h"
#include "support/history_fixture.h"

struct WorkbenchScreens {
    enum class History { Closed, Open };  // Open: the history database open as g.dbHistory
    explicit WorkbenchScreens(History history);
    ~WorkbenchScreens();

    ScriptedUi ui;
    TestUser user;
};
