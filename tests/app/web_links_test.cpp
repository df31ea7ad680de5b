/*
 * Checks the addresses that the program's links lead to and what happens when one is opened. Each
 * test points the program and settings folders at a temporary directory, writes the addresses it
 * needs into the "Addresses" section, and reads the outcome from a ScriptedUi, which records
 * opened addresses and message boxes in place of a browser and a screen. The links functions build
 * an address from the settings when they are called, so a setting has to be written before the
 * call. The help tests use the same set-up but open a local file that is created when missing.
 */
#include "app/web_links.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/scripted_ui.h"

TEST(WebLinks, PagesOfTheMakersSite) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    EXPECT_EQ(links::messagePage(), links::homePage() + "contact.html");
    EXPECT_EQ(links::demoArchive(), links::homePage() + "download/tlvys/3d.rar");
    // With nothing configured the built-in placeholders apply. Names under .invalid are reserved
    // and never resolve, so a placeholder cannot lead to a real site.
    for (const QString& address : {links::homePage(), links::serviceSite(), links::messagePage()})
        EXPECT_TRUE(QUrl(address).host().endsWith(".invalid")) << address.toStdString();

    settings().set("NVRTK3D", "Addresses", "HomePage", "https://lotto.example/");
    settings().set("NVRTK3D", "Addresses", "ContactMail", "mailto:me@lotto.example");
    // The opening functions take no ui argument, yet their calls are recorded here, so this object
    // has to exist before the first link is opened.
    ScriptedUi ui;
    OpenUrl(Address::HomePage, links::messagePage());
    openContactMail();
    ASSERT_EQ(ui.openedUrls.size(), 2u);
    EXPECT_EQ(ui.openedUrls[0], QUrl(links::messagePage()));
    EXPECT_EQ(ui.openedUrls[1], QUrl("mailto:me@lotto.example"));
    EXPECT_TRUE(ui.messages.empty());
}

// A placeholder never replaced, or a text that is no address of its kind, is told with its key
// and the settings file, and nothing is opened: the player is never handed an address that
// leads nowhere. An address written without a scheme is taken as a browser takes it.
TEST(WebLinks, AnAddressNotSetOrNoAddressIsToldAndNotOpened) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    const struct {
        const char* key;
        const char* value;  // "" leaves the key out: the placeholder is in force
        // The address is built inside the function and not in the table, because the setting of
        // its case is written only later, in the loop below.
        std::function<void()> open;
        const char* told;  // "" where the address opens
        const char* opened;
    } cases[] = {
        {"HomePage", "", [] { OpenUrl(Address::HomePage, links::messagePage()); },
         "尚未设置软件网站的地址", ""},
        {"ContactMail", "", [] { openContactMail(); }, "尚未设置作者邮件的地址", ""},
        {"DownloadSite2", "",
         [] { OpenUrl(links::downloadSite(2), links::siblingProductPage(2, 1)); },
         "尚未设置下载站点2的地址", ""},
        {"HomePage", "ftp://lotto.example/", [] { openDemonstrationDownload(); },
         "不是软件网站的地址", ""},
        {"ContactMail", "lotto.example", [] { openContactMail(); }, "不是作者邮件的地址", ""},
        {"HomePage", "lotto.example:8080/3d/",
         [] { OpenUrl(Address::HomePage, links::messagePage()); }, "",
         "http://lotto.example:8080/contact.html"},
        {"DownloadSite1", "192.168.1.5/soft",
         [] { OpenUrl(links::downloadSite(1), links::siblingProductPage(1, 0)); }, "",
         "http://192.168.1.5/soft/ostavi.html"},
        {"ContactMail", "me@lotto.example", [] { openContactMail(); }, "",
         "mailto:me@lotto.example"},
    };
    for (const auto& [key, value, open, told, opened] : cases) {
        SCOPED_TRACE(std::string(key) + "=" + value);
        // Without this the key of an earlier case would still be set, and a case that relies on
        // the placeholder would open a real address.
        settings().removeSection("NVRTK3D", "Addresses");
        if (*value) settings().set("NVRTK3D", "Addresses", key, value);
        // A new recorder for each case, so the counts below start from zero.
        ScriptedUi ui;
        open();
        if (!*told) {
            EXPECT_TRUE(ui.messages.empty()) << ui.lastMessage().toStdString();
            ASSERT_EQ(ui.openedUrls.size(), 1u);
            EXPECT_EQ(ui.openedUrls[0].toString(), opened);
            continue;
        }
        EXPECT_TRUE(ui.openedUrls.empty());
        // Exactly one box, also for the demonstration download: an address of the wrong kind is
        // told in place of the usual question, not after it.
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString box = ui.messages[0].text;
        // The box has to give all that is needed to put the setting right: which address, its key,
        // its section and the file.
        for (const QString& named : {QString(told), QString(key) + "=", QString("[Addresses]"),
                                     settings().filePath("NVRTK3D")})
            EXPECT_TRUE(box.contains(named)) << named.toStdString() << " in " << box.toStdString();
        EXPECT_FALSE(box.contains("手工")) << box.toStdString();
    }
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
    // The configured folder has no slash at its end, so one is added before the page name; "cn" is
    // kept as a folder and not replaced by the page.
    EXPECT_EQ(links::siblingProductPage(2, 1), "https://soft.example/cn/pelgrum.html");
    // Only site 2 is configured, and site 1 keeps its placeholder: the sites do not stand in for
    // each other.
    EXPECT_TRUE(QUrl(links::siblingProductPage(1, 1)).host().endsWith(".invalid"));
}

TEST(WebLinks, DemonstrationDownloadAsksFirst) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    settings().set("NVRTK3D", "Addresses", "HomePage", "https://lotto.example/");
    ScriptedUi ui;
    // The first call is cancelled and must open nothing; the second is confirmed. Two questions
    // and a single opened address show that the consent is not remembered.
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
    // The set drops duplicates, so 18 entries mean 18 different addresses. Sites count from 1 and
    // products from 0, which is why site 0 and product 6 lie just outside the ranges and give an
    // empty text.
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
    // Closing writes the text out before openHelp looks at the file again.
    mine.close();
    openHelp();
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The second call finds a file in place and must not write its own text over it, whatever the
    // content.
    EXPECT_EQ(again.readAll(), QByteArray("<p>mine</p>"));
    EXPECT_TRUE(ui.messages.empty());
}

// With the help file in place, a failure to show it is the missing program's, not the file's.
TEST(WebLinks, HelpThatNoProgramShowsNamesTheProgramAndTheFile) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    // Writes the help file beforehand, so the failure scripted below can only come from showing
    // it.
    ASSERT_FALSE(ensureHelpFile().isEmpty());
    ScriptedUi ui;
    ui.openUrlAnswers = {false};
    openHelp();
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString box = ui.messages[0].text;
    EXPECT_FALSE(box.contains("无法打开帮助文件")) << box.toStdString();
    EXPECT_TRUE(box.contains("没有找到能显示帮助文件的程序")) << box.toStdString();
    EXPECT_TRUE(box.endsWith("\n" + programPath(kHelpFile))) << box.toStdString();
}
