/*
 * Checks what the about box shows and what its controls do. Labels and buttons are looked up by
 * object name, so renaming a widget in the window breaks these tests. The tests that depend on
 * stored addresses first point the program at a temporary folder and then write the settings, and
 * the last one uses a ScriptedUi that records message boxes and opened links.
 */
#include "app/frmabout.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/web_links.h"
#include "common/product.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/scripted_ui.h"

TEST(About, ShowsNameSeriesVersionAndServiceSite) {
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "关于");
    EXPECT_EQ(about.findChild<QLabel*>("Label2")->text(), kProductName);
    EXPECT_EQ(about.findChild<QLabel*>("Label1")->text(), "Mirenza系列彩票软件");
    const QString version = about.findChild<QLabel*>("lblVersion")->text();
    EXPECT_EQ(version, programVersionLine());
    EXPECT_TRUE(version.startsWith("版本 ")) << version.toStdString();
    EXPECT_NE(links::serviceSite(), links::homePage());
}

// The first start's placeholder is no site to show; a site set is shown as set.
TEST(About, ShowsTheServiceSiteOnlyOnceItIsSet) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    // A new box is built for each check, so its label reflects the settings as they stand at that
    // moment.
    EXPECT_EQ(frmAbout().findChild<QLabel*>("Label7")->text(), "服务站点：尚未设置");
    settings().set("NVRTK3D", "Addresses", "ServiceSite", "service.lotto.example");
    EXPECT_EQ(frmAbout().findChild<QLabel*>("Label7")->text(),
              "服务站点：http://service.lotto.example");
}

TEST(About, ProductNameFontFallsBackToAnInstalledFont) {
    const QFont font = productNameFont(QFont());
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_EQ(font.families().first(), "楷体_GB2312");
    // QFontInfo names the font really matched, which can differ from the first family where that
    // one is not installed.
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
}

TEST(About, SystemInfoIsUnavailableAndTheLinkOpensTheHomePage) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    settings().set("NVRTK3D", "Addresses", "HomePage", "https://lotto.example/");
    ScriptedUi ui;
    // Created on the heap because cmdOK ends in the box being deleted; the QPointer turns null
    // when that happens.
    auto* about = new frmAbout;
    QPointer<frmAbout> alive(about);
    about->show();
    about->findChild<QPushButton*>("cmdSysInfo")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "此时系统信息不可用");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.messages[0].title, defaultTitle());
    EXPECT_TRUE(about->isVisible());  // the box stays open

    QTest::mouseClick(about->findChild<QLabel*>("Label7"), Qt::LeftButton);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl(links::homePage()));

    about->findChild<QPushButton*>("cmdOK")->click();
    // Deferred deletes wait for an event loop, which this test does not run, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());  // 确定 unloads the box
}
