/*
 * Un-minimizes and raises the program's shown windows, chooses one of them or the open modal
 * dialog to be active, and asks for that by X11 messages or, when no X11 desktop is found, through
 * Qt. A timer checks the outcome later.
 */
#include "desktop/bring_forward.h"

#include <QApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "desktop/x11_desktop.h"

namespace {

// Moves the windows to the workspace shown, then asks for `top` to be activated there.
bool bringForwardOnX11(const QList<QWidget*>& windows, QWidget& top) {
    const std::optional<X11Desktop> desktop = X11Desktop::ofApplication();
    if (!desktop) return false;
    const std::vector<uint32_t> shown = desktop->rootProperty("_NET_CURRENT_DESKTOP");
    for (QWidget* window : windows) {
        const std::vector<uint32_t> on = desktop->property(window->winId(), "_NET_WM_DESKTOP");
        // A window moves only when both properties hold exactly one value, so one without a
        // workspace, or pinned to all of them, stays put.
        if (shown.size() == 1 && on.size() == 1 && on[0] != shown[0] && on[0] != kOnEveryWorkspace)
            desktop->ask(window->winId(), "_NET_WM_DESKTOP", {shown[0], kSourceOfPager, 0});
    }
    desktop->ask(top.winId(), "_NET_ACTIVE_WINDOW", {kSourceOfPager, 0 /* the time of now */, 0});
    desktop->flush();
    return true;
}

bool isProgramWindow(const QWidget* window) {
    return window->isVisible() && window->windowType() != Qt::Popup &&
           window->windowType() != Qt::ToolTip;
}

}  // namespace

void raiseProgramWindows() {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isProgramWindow(window)) windows << window;
    for (QWidget* window : windows) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    // A modal dialog comes first because it blocks input to the windows beneath it.
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = QApplication::activeWindow();
    if (!top && !windows.isEmpty()) top = windows.last();
    if (!top) return;
    top->raise();
    if (!bringForwardOnX11(windows, *top)) top->activateWindow();
    // With `top` as its context the timer is dropped if that window is destroyed during the wait,
    // so the lambda never sees a dangling pointer.
    QTimer::singleShot(kActivationWaitMs, top, [top] {
        if (!QGuiApplication::focusWindow()) QApplication::alert(top, 0);
    });
}
