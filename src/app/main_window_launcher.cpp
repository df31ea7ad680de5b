/*
 * Keeps the function that shows the main window and calls it on request; without one, launching
 * does nothing.
 */
#include "app/main_window_launcher.h"

namespace {
std::function<void()>& launcherSlot() {
    static std::function<void()> launcher;
    return launcher;
}
}  // namespace

void setMainWindowLauncher(std::function<void()> launcher) { launcherSlot() = std::move(launcher); }

void launchMainWindow() {
    if (launcherSlot()) launcherSlot()();
}
