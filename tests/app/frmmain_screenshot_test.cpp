// Pictures of the main window with the 4096-draw history and a few picks, for looking at the
// layout on a real screen (see support/screenshots.h; a 1024x768 screen shows the smallest
// layout): tests/test_app --gtest_filter='FrmmainScreenshot*'
#include <QApplication>
#include <QScreen>

#include "app/frmmain.h"
#include "common/scripted_ui.h"
#include "support/history_fixture.h"
#include "support/screenshots.h"

namespace {

// The picture's name: the prefix and the size of the screen, "frmmain-1024x768.png".
QString nameForScreen(const char* prefix) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1-%2x%3.png")
        .arg(QLatin1String(prefix))
        .arg(screen.width())
        .arg(screen.height());
}

}  // namespace

TEST(FrmmainScreenshot, WithTheWholeHistory) {
    SKIP_UNLESS_SCREENSHOTS();
    ScriptedUi ui;
    TestUser user;
    user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    Frmmain window;
    for (int d : {1, 4, 7}) window.Clisksel(1, d);
    window.Selagan(2, 12);
    window.Clisksel(3, 0);
    window.Clisksel(3, 9);
    saveScreenshot(window, nameForScreen("frmmain"));
}

// A new user's window: no draws, so the grid holds its header row alone and the bars are
// empty.
TEST(FrmmainScreenshot, NewUserWithoutHistory) {
    SKIP_UNLESS_SCREENSHOTS();
    ScriptedUi ui;
    TestUser user;
    Frmmain window;
    saveScreenshot(window, nameForScreen("frmmain-empty"));
}
