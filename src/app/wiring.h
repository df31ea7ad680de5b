#pragma once
// The composition root: windows of later subsystems, openers and panels are registered
// here, so no window has to include the windows of the subsystems built on it.
#include <functional>

// Shows the main window for the current user (the start-up window's enter command).
void setMainWindowLauncher(std::function<void()> launcher);
void launchMainWindow();

// Registers every opener, panel and handler of the program. Called once by main().
void wireApplication();
