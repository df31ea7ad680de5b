// Pictures of the fortune calculator and its about box, for looking at the layout on a real
// screen: runs only when LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with
// LOTTO3D_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1024x768x24" tests/test_fortune --gtest_filter='FortuneScreenshot*'
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/program_folder.h"
#include "common/scripted_ui.h"
#include "fortune/frmsplash1.h"
#include "fortune/frmyunshi.h"

TEST(FortuneScreenshot, OpenedDrawnAndAboutBox) {
    const QString folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    ScriptedUi ui;
    frmYunshi window(nullptr, QDate(2008, 10, 18));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QTest::qWait(300);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("frmyunshi-opened.png")));
    window.findChild<QPushButton*>("Command2")->click();
    QTest::qWait(200);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("frmyunshi-drawn.png")));
    window.Command6_Click();
    QTest::qWait(300);
    ASSERT_TRUE(window.splash());
    EXPECT_TRUE(window.splash()->grab().save(QDir(folder).filePath("frmsplash1.png")));
}
