// The main window's digit-selection menu on a real history: each command reaches the panel
// through the main window's own pick operations.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/main_window/frmmain.h"
#include "selection/text_grid_model.h"
#include "selection_fixture.h"
#include "support/main_window_fixture.h"

namespace {

// Opens the main window on 200 stored draws and fires its menu actions by object name, with
// questions and modal dialogs answered through ui. Results are read both from the shared state g
// and from the labels and buttons of the window, so a command that changes only one of them fails.
class FrmmainSelectionTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), 200));
        openMainWindow();
    }
    void TearDown() override {
        // These windows are kept in static instances and would carry over into the next test.
        // Deleting a null instance is harmless when the template window was never opened.
        delete frmSltnum::instance();
        frmnmFind::unload();
        frmXhfw::unload();
        MainWindowTest::TearDown();
    }
    void trigger(const char* item) { window->findChild<QAction*>(item)->trigger(); }
    QString pickLabel(int p) {
        return window->findChild<QLabel*>(QStringLiteral("Label200(%1)").arg(p))->text();
    }
};

TEST_F(FrmmainSelectionTest, MenuCommandsPickThroughThePanel) {
    ui.inputAnswers = {"100"};  // no omission reaches 100 after 200 draws...
    trigger("mnuYLow");         // ...so the low pick takes every digit
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(g.PickedCount[p], 10);
    EXPECT_TRUE(window->findChild<QPushButton*>("CmdSupLst")->isEnabled());

    ui.inputAnswers = {"保存"};
    trigger("mnuSave");
    // Clears everything after saving, so digits seen later at position 2 can only come from the
    // recalled pick.
    for (int p = 1; p <= 3; ++p) window->Selagan(int16_t(p), kClearPicks);

    ui.inputAnswers = {"2"};
    trigger("Gao1");
    EXPECT_EQ(g.PickedCount[1], 2);
    EXPECT_EQ(pickLabel(1), g.PickedText[1]);
    // Only position 1 has picks now, and the button needs one at every position.
    EXPECT_FALSE(window->findChild<QPushButton*>("CmdSupLst")->isEnabled());

    // Set only after Gao1 has run: that command opens frmXhfw, for which the cast to frmnmFind
    // would be invalid.
    ui.onModal = [](QDialog& dialog) {
        auto& picker = static_cast<frmnmFind&>(dialog);
        picker.grid().setCurrentIndex(picker.model().index(0, 0));
        picker.MSFlexGrid1_DblClick();
        return dialog.result();
    };
    trigger("mnuCall");
    EXPECT_EQ(pickLabel(2), " 0  1  2  3  4  5  6  7  8  9 ");
    // Gao1 asked for its range and mnuCall opened the finder; the omission pick and saving showed
    // no modal dialog.
    EXPECT_EQ(ui.modalsShown, (QStringList{"frmXhfw", "frmnmFind"}));
}

TEST_F(FrmmainSelectionTest, TemplateWindowOpensModelessOnce) {
    trigger("mnusltmoban");
    frmSltnum* first = frmSltnum::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // A second trigger must reuse the open window rather than create another.
    trigger("mnusltmoban");
    EXPECT_EQ(frmSltnum::instance(), first);
    EXPECT_TRUE(ui.modalsShown.isEmpty());
}

}  // namespace
