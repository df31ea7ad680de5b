#include "app/web_links.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/scripted_ui.h"

TEST(WebLinks, PagesOfTheMakersSite) {
    EXPECT_EQ(links::messagePage(), links::homePage() + "contact.html");
    EXPECT_EQ(links::demoArchive(), links::homePage() + "download/tlvys/3d.rar");
    for (const QString& address : {links::homePage(), links::serviceSite(), links::messagePage()})
        EXPECT_TRUE(QUrl(address).host().endsWith(".invalid")) << address.toStdString();

    ScriptedUi ui;
    OpenUrl(links::messagePage());
    openContactMail();
    ASSERT_EQ(ui.openedUrls.size(), 2u);
    EXPECT_EQ(ui.openedUrls[0], QUrl(links::messagePage()));
    EXPECT_EQ(ui.openedUrls[1].scheme(), "mailto");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(WebLinks, AddressesFollowTheSettings) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    settings().set("NVRTK3D", "Addresses", "HomePage", "https://lotto.example/3d/");
    settings().set("NVRTK3D", "Addresses", "ContactMail", "mailto:me@lotto.example");
    settings().set("NVRTK3D", "Addresses", "DownloadSite2", "https://soft.example/cn");
    EXPECT_EQ(links::homePage(), "https://lotto.example/3d/");
    EXPECT_EQ(links::messagePage(), "https://lotto.example/contact.html");  // the site's root
    EXPECT_EQ(links::demoArchive(), "https://lotto.example/download/tlvys/3d.rar");
    EXPECT_EQ(links::contactMail(), "mailto:me@lotto.example");
    EXPECT_EQ(links::siblingProductPage(2, 1), "https://soft.example/cn/pelgrum.html");
    EXPECT_TRUE(QUrl(links::siblingProductPage(1, 1)).host().endsWith(".invalid"));
}

TEST(WebLinks, DemonstrationDownloadAsksFirst) {
    ScriptedUi ui;
    ui.messageAnswers = {MsgResult::Cancel, MsgResult::Ok};
    openDemonstrationDownload();
    EXPECT_TRUE(ui.openedUrls.empty());
    openDemonstrationDownload();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, "演示下载");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(ui.messages[0].text.startsWith("请确认计算机连上INTERNET"));
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl(links::demoArchive()));
}

TEST(WebLinks, EachSiteHasItsOwnPageOfEachProduct) {
    QSet<QString> pages;
    for (int site = 1; site <= links::kDownloadSites; ++site) {
        for (int index = 0; index < links::kSiblingProducts; ++index) {
            const QString page = links::siblingProductPage(site, index);
            EXPECT_TRUE(QUrl(page).host().contains(QString::number(site))) << page.toStdString();
            pages.insert(page);
        }
    }
    EXPECT_EQ(pages.size(), 18);
    EXPECT_TRUE(links::siblingProductPage(0, 0).isEmpty());
    EXPECT_TRUE(links::siblingProductPage(1, 6).isEmpty());
}

TEST(WebLinks, HelpIsWrittenWhenMissingAndTheUsersCopyIsKept) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    ScriptedUi ui;
    openHelp();
    const QString path = programPath(kHelpFile);
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(path));

    QFile mine(path);
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mine.write("<p>mine</p>");
    mine.close();
    openHelp();
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("<p>mine</p>"));
    EXPECT_TRUE(ui.messages.empty());
}
