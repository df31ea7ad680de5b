// The range dialog: its first state, one instance kept by its button, reset by its close
// box, and the key filter of its boxes.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "selection_fixture.h"

namespace {

// Checks what the range dialog suggests, keeps and resets, by reading its widgets and the
// RangeChoice returned by ask(). There is one loaded instance, and the close box replaces it with
// a new one. box() and option() therefore look their widget up on every call, because a pointer
// kept across a close would dangle.
class RangeDialogTest : public SelectionTest {
  protected:
    QLineEdit* box(int i) {
        return frmXhfw::loaded().findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i));
    }
    QRadioButton* option(int i) {
        return frmXhfw::loaded().findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(i));
    }
};

TEST_F(RangeDialogTest, FirstUseSuggestsTheWholeHistory) {
    storeDraws({{2004001, 123}, {2004002, 145}, {2004003, 163}});
    const RangeChoice range = frmXhfw::ask();
    EXPECT_EQ(box(0)->text(), "2004001");
    EXPECT_EQ(box(1)->text(), "2004003");
    EXPECT_EQ(box(2)->text(), "100");
    EXPECT_TRUE(option(0)->isChecked());
    // The interval and the number of draws are filled in although all draws are chosen; kind
    // decides which of them applies.
    EXPECT_EQ(range.kind, PickRange::AllDraws);
    EXPECT_EQ(range.XhLngMin, 2004001);
    EXPECT_EQ(range.XhLngMax, 2004003);
    EXPECT_EQ(range.XhlngQs, 100);
    EXPECT_EQ(frmXhfw::loaded().windowTitle(), "frmXhfw");
}

TEST_F(RangeDialogTest, EmptyHistoryLeavesTheIntervalBoxesEmpty) {
    frmXhfw& dialog = frmXhfw::loaded();
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(box(1)->text(), "");
    // An empty box reads as 0.
    EXPECT_EQ(dialog.XhLngMin, 0);
    EXPECT_EQ(dialog.XhLngMax, 0);
}

TEST_F(RangeDialogTest, ButtonKeepsTheChoiceAndCloseBoxResetsToAllDraws) {
    storeDraws({{2004001, 123}, {2004002, 145}});
    // Changes the choice and leaves with the button, the way out that keeps the instance and its
    // values.
    ui.onModal = [this](QDialog& dialog) {
        option(2)->setChecked(true);
        box(2)->setText("30");
        dialog.findChild<QPushButton*>("Command1")->click();
        return dialog.result();
    };
    RangeChoice range = frmXhfw::ask();
    EXPECT_EQ(range.kind, PickRange::RecentDraws);
    EXPECT_EQ(range.XhlngQs, 30);
    // QPointer turns null when the dialog is deleted. Comparing plain addresses could mislead,
    // since a new dialog may get the old address.
    QPointer<frmXhfw> first = &frmXhfw::loaded();

    // Shown again as it was left; this time closed with the close box.
    ui.onModal = [this](QDialog&) {
        EXPECT_TRUE(option(2)->isChecked());
        EXPECT_EQ(box(2)->text(), "30");
        return int(QDialog::Rejected);  // the close box
    };
    range = frmXhfw::ask();
    // The range returned after the close box already comes from the reset state, so the 30 recent
    // draws are gone.
    EXPECT_EQ(range.kind, PickRange::AllDraws);
    EXPECT_EQ(range.XhlngQs, 100);
    EXPECT_TRUE(frmXhfw::isLoaded());
    EXPECT_TRUE(first.isNull());  // unloaded, then loaded afresh
}

TEST_F(RangeDialogTest, BoxesTakeDigitsOnlyAndBeepAtAnythingElse) {
    storeDraws({{2004001, 123}});
    QLineEdit* count = box(2);
    // Puts the cursor after 100, so the 5 typed below is appended and gives 1005.
    count->setCursorPosition(3);
    // Backspace and Return carry a character too and are refused like A and minus, one beep for
    // each of the four.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Minus})
        QTest::keyClick(count, key);
    EXPECT_EQ(count->text(), "100");
    EXPECT_EQ(ui.beeps, 4);
    QTest::keyClick(count, Qt::Key_5);
    EXPECT_EQ(frmXhfw::loaded().XhlngQs, 1005);

    count->selectAll();
    QTest::keyClick(count, Qt::Key_Delete);  // a key without a character works as usual
    EXPECT_EQ(count->text(), "");
    EXPECT_EQ(frmXhfw::loaded().XhlngQs, 0);
    EXPECT_EQ(ui.beeps, 4);
}

TEST_F(RangeDialogTest, NumbersBeyondThe32BitRangeStopAtTheLimit) {
    // setText() does not pass through the key filter, so the limit has to be kept where the text
    // is turned into a number.
    box(1)->setText("99999999999");
    EXPECT_EQ(frmXhfw::loaded().XhLngMax, 2147483647);
}

}  // namespace
