// Pictures of the main window with the 4096-draw history and a few picks, for looking at the
// layout on a real screen: runs only when LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with
// LOTTO3D_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1024x768x24" tests/test_app --gtest_filter='FrmmainScreenshot*'
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include "app/frmmain.h"
#include "common/scripted_ui.h"
#include "support/history_fixture.h"

TEST(FrmmainScreenshot, WithTheWholeHistory) {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
    ScriptedUi ui;
    TestUser user;
    user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    Frmmain window;
    for (int d : {1, 4, 7}) window.Clisksel(1, d);
    window.Selagan(2, 12);
    window.Clisksel(3, 0);
    window.Clisksel(3, 9);
    window.show();
    QTest::qWait(300);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString name =
        QStringLiteral("frmmain-%1x%2.png").arg(screen.width()).arg(screen.height());
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name)));
}

// A new user's window: no draws, so the grid holds its header row alone and the bars are
// empty.
TEST(FrmmainScreenshot, NewUserWithoutHistory) {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
    ScriptedUi ui;
    TestUser user;
    Frmmain window;
    window.show();
    QTest::qWait(300);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString name =
        QStringLiteral("frmmain-empty-%1x%2.png").arg(screen.width()).arg(screen.height());
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name)));
}
