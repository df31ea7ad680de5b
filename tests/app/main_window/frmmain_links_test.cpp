// The main window's help and link menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTest>

#include "app/frmabout.h"
#include "app/frmtips.h"
#include "app/main_window/frmmain.h"
#include "app/web_links.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"
#include "support/main_window_fixture.h"
#include "support/scripted_ui.h"

namespace {

// Fixture for the link tests: each one starts with the main window open and a full set of stored
// addresses, fires menu items by name through trigger(), and then reads from the scripted ui which
// addresses were opened and which messages were shown.
class LinkMenus : public MainWindowTest {
  protected:
    void SetUp() override {
        // A fatal assertion inside a helper ends only that helper, so this wrapper stops the
        // set-up here; otherwise the next line would use a window that may not exist.
        ASSERT_NO_FATAL_FAILURE(openMainWindow());
        window->wireHistoryEditing();
        // Addresses set as a player sets them: the first start's placeholders open nothing.
        settings().setMany("NVRTK3D", "Addresses",
                           {{"HomePage", "https://lotto.example/"},
                            {"ContactMail", "mailto:me@lotto.example"},
                            {"DownloadSite1", "https://soft1.example/"},
                            {"DownloadSite2", "https://soft2.example/"},
                            {"DownloadSite3", "https://soft3.example/"}});
    }
    // Finds the action by its object name, index included, as in "mnuBszD(5)". A missing action
    // ends only this helper, and the calling test goes on to its own checks.
    void trigger(const QString& action) {
        QAction* found = window->findChild<QAction*>(action);
        ASSERT_TRUE(found) << action.toStdString();
        found->trigger();
    }
};

TEST_F(LinkMenus, EachItemOpensItsAddress) {
    const std::pair<const char*, QString> items[] = {
        {"mnuMsg", links::messagePage()},
        {"mnuPage", links::homePage()},
        {"mnuBszT(0)", links::siblingProductPage(1, 0)},
        {"mnuBszD(5)", links::siblingProductPage(2, 5)},
        {"mnuBsz(2)", links::siblingProductPage(3, 2)},
        {"meuHelp", QUrl::fromLocalFile(programPath(kHelpFile)).toString()},
    };
    for (const auto& [item, address] : items) {
        // Emptied on each pass, so that a count of one means this item opened exactly one address.
        ui.openedUrls.clear();
        trigger(item);
        ASSERT_EQ(ui.openedUrls.size(), 1u) << item;
        EXPECT_EQ(ui.openedUrls[0], QUrl(address)) << item;
    }
    EXPECT_EQ(window->findChild<QAction*>("meuHelp")->shortcut(), QKeySequence(Qt::Key_F1));
    // F1 pressed in the history grid opens the help too.
    window->show();
    // A key press reaches a shortcut only in the active window, and activation is not immediate,
    // hence the wait before the grid takes the focus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->historyGrid()->setFocus();
    ui.openedUrls.clear();
    QTest::keyClick(window->historyGrid(), Qt::Key_F1);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], QUrl::fromLocalFile(programPath(kHelpFile)));
    ui.openedUrls.clear();
    trigger("mnuDmodn");  // the question is answered Cancel
    trigger("mnuCont");
    // Two items were triggered but one address is expected: the cancelled question must open
    // nothing, and the scheme shows that the one address came from mnuCont.
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0].scheme(), "mailto");
}

TEST_F(LinkMenus, WhenNothingOpensItTheUserIsToldTheFileOrAddress) {
    // The edit command opens the user's history text only when there is one.
    const QString historyText = userHistoryTextPath(g.CurrentUser);
    // Opening a file for writing does not create its folder, so the folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(historyText).path()));
    QFile text(historyText);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("2004001 123\r\n");
    text.close();

    // The second value is the place as the player reads it, not the address handed to the opener:
    // the help item names a file path, and the mail item drops the seven characters of "mailto:".
    const std::pair<const char*, QString> items[] = {
        {"mnuMsg", links::messagePage()},
        {"mnuBszD(5)", links::siblingProductPage(2, 5)},
        {"mnuDmodn", links::demoArchive()},
        {"meuHelp", programPath(kHelpFile)},
        {"mnuCont", links::contactMail().mid(QStringLiteral("mailto:").size())},
        {"mnuEdit", historyText},
    };
    for (const auto& [item, place] : items) {
        ui.messages.clear();
        // One refusal is queued for each item. An empty queue after the trigger proves the opener
        // was asked.
        ui.openUrlAnswers = {false};
        ui.messageAnswers = {MsgResult::Ok};  // mnuDmodn's question, mnuEdit's notice
        trigger(item);
        EXPECT_TRUE(ui.openUrlAnswers.empty()) << item << ": the opener was not asked";
        // Some items show a question or notice first, so the warning is the last message. With no
        // message at all, an empty one stands in and the checks below fail without reading past an
        // empty list.
        const ScriptedUi::Shown told =
            ui.messages.empty() ? ScriptedUi::Shown{} : ui.messages.back();
        EXPECT_EQ(told.icon, MsgIcon::Warning) << item;
        EXPECT_TRUE(told.text.endsWith("\n" + place)) << item << ": " << told.text.toStdString();
        // Marked as one name, so that the box keeps it whole on a line.
        EXPECT_TRUE(told.markedText.endsWith("\n" + shownName(place)))
            << item << ": " << told.markedText.toStdString();
    }
}

// Both windows are looked up as children of the main window, so a second copy made by a repeated
// command would show in the count.
TEST_F(LinkMenus, UsageNotesAndAboutBoxOpenOnceAndComeToTheFront) {
    trigger("meuDtl");
    auto* tips = window->findChild<frmTips*>();
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->windowTitle(), "使用说明");
    EXPECT_TRUE(tips->isVisible());
    // Moves on from the first place before hiding the window, so that a freshly loaded copy would
    // be noticed by its TipIndex.
    tips->cmdNextTip_Click();
    tips->cmdOK_Click();
    trigger("meuDtl");
    EXPECT_EQ(window->findChildren<frmTips*>().size(), 1);
    EXPECT_EQ(tips->tips().TipIndex, 2);  // hidden, not unloaded: the place is kept

    trigger("meuAbt");
    trigger("meuAbt");
    ASSERT_EQ(window->findChildren<frmAbout*>().size(), 1);
    EXPECT_TRUE(window->findChild<frmAbout*>()->isVisible());
}

}  // namespace
