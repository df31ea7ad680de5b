#pragma once
// The start-up window's enter command shows the main window, which stands above it: the
// composition root registers how it is shown.
#include <functional>

// Shows the main window for the current user (the start-up window's enter command).
void setMainWindowLauncher(std::function<void()> launcher);
void launchMainWindow();
