// Pictures of the fortune calculator and its about box, for looking at the layout on a real
// screen (see support/screenshots.h): tests/test_fortune --gtest_filter='FortuneScreenshot*'
#include <QPushButton>
#include <QTemporaryDir>

#include "common/program_folder.h"
#include "common/scripted_ui.h"
#include "fortune/frmsplash1.h"
#include "fortune/frmyunshi.h"
#include "support/screenshots.h"

TEST(FortuneScreenshot, OpenedDrawnAndAboutBox) {
    SKIP_UNLESS_SCREENSHOTS();
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    ScriptedUi ui;
    frmYunshi window(nullptr, QDate(2008, 10, 18));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    saveScreenshot(window, "frmyunshi-opened.png");
    window.findChild<QPushButton*>("Command2")->click();
    saveScreenshot(window, "frmyunshi-drawn.png", 200);
    window.Command6_Click();
    ASSERT_TRUE(window.splash());
    saveScreenshot(*window.splash(), "frmsplash1.png");
}
