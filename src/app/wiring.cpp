#include "app/wiring.h"

#include <QCoreApplication>
#include <QLabel>

#include "app/product.h"
#include "app/user_databases.h"
#include "common/state.h"

namespace {
std::function<void()>& launcherSlot() {
    static std::function<void()> launcher;
    return launcher;
}

// Stands in for the main window until it exists: opens the user's databases as the main
// window's creation will, then shows an empty top-level window.
void registerPlaceholderMainWindow() {
    setMainWindowLauncher([] {
        if (InitializeUserDatabases() == InitOutcome::EndProcess) {
            QCoreApplication::exit(1);
            return;
        }
        auto* window = new QLabel(g.CurrentUser);
        window->setObjectName(QStringLiteral("Frmmain"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAlignment(Qt::AlignCenter);
        window->setWindowTitle(kProductName);
        window->resize(800, 600);
        window->show();
    });
}
}  // namespace

void setMainWindowLauncher(std::function<void()> launcher) { launcherSlot() = std::move(launcher); }

void launchMainWindow() {
    if (launcherSlot()) launcherSlot()();
}

void wireApplication() {
    // Each subsystem adds its registrations here.
    registerPlaceholderMainWindow();
}
