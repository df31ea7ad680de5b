// The digit panel in the main window: what each mouse button does on each control, the
// looks that follow the picks, FormPL and the enabling of the workbench commands.
#include "app/main_window/frmmain_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_bars.h"
#include "common/state.h"
#include "support/history_fixture.h"
#include "support/main_window_fixture.h"

namespace {

// What a double click delivers to a widget: press, release, press, double click, release.
void doubleClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);  // the double-click event alone
    QTest::mouseRelease(widget, Qt::LeftButton);
}

class FrmmainPanelTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), 200));
        openMainWindow(QRect(0, 0, 1024, 740));
    }

    DigitPanel& panel() { return window->panel(); }
    std::vector<int> picks(int p) {
        std::vector<int> list;
        for (int j = 1; j <= g.PickedCount[p]; ++j) list.push_back(g.PickedDigits[p][j]);
        return list;
    }
    bool workbenchEnabled() {
        const bool button = window->findChild<QPushButton*>("CmdSupLst")->isEnabled();
        EXPECT_EQ(button, window->findChild<QAction*>("mnuSuplst")->isEnabled());
        return button;
    }
    // Rows of the bar's drawing in the colour, counted down its middle.
    static int rowsIn(DigitBar* bar, const QColor& colour) {
        const QImage image = bar->image();
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(image.width() / 2, y) == colour) ++rows;
        return rows;
    }
    // The look of one digit: tick, label colour and bar colour all agree with the pick.
    void expectLook(int p, int d) {
        const bool picked = g.DigitPicked[p][d];
        SCOPED_TRACE(testing::Message() << "position " << p << " digit " << d);
        EXPECT_EQ(panel().digitBox(p, d)->isChecked(), picked);
        EXPECT_EQ(panel().percentLabel(p, d)->palette().color(QPalette::WindowText),
                  picked ? kPickColour : kPlainLabelColour);
        if (g.DigitHitPercent[p][d] > 8.5) {
            EXPECT_GT(rowsIn(panel().bar(p, d), picked ? kPickColour : kPlainBarColour), 0);
        }
    }
};

TEST_F(FrmmainPanelTest, EveryMouseButtonReleasedOnADigitBoxToggles) {
    QCheckBox* box = panel().digitBox(1, 4);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const bool before = g.DigitPicked[1][4];
        QTest::mousePress(box, button);
        EXPECT_EQ(g.DigitPicked[1][4], before) << "a press alone picks nothing";
        EXPECT_EQ(box->isChecked(), before) << "the box never ticks itself";
        QTest::mouseRelease(box, button);
        EXPECT_EQ(g.DigitPicked[1][4], !before) << button;
        expectLook(1, 4);
    }
    // A release away from the box still belongs to it.
    QTest::mousePress(box, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_FALSE(g.DigitPicked[1][4]);
    expectLook(1, 4);
}

TEST_F(FrmmainPanelTest, DigitBoxesIgnoreCodeAndKeyboard) {
    QCheckBox* box = panel().digitBox(2, 5);
    box->setChecked(true);
    EXPECT_FALSE(g.DigitPicked[2][5]);
    box->setChecked(false);
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(g.DigitPicked[2][5]);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(FrmmainPanelTest, LabelsAndBarsToggleOnLeftClicksOnly) {
    QWidget* targets[] = {panel().percentLabel(3, 7), panel().bar(3, 7)};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        QTest::mouseClick(target, Qt::RightButton);
        EXPECT_FALSE(g.DigitPicked[3][7]);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_TRUE(g.DigitPicked[3][7]);
        expectLook(3, 7);
        // The second click of a double click is no click.
        doubleClick(target);
        EXPECT_FALSE(g.DigitPicked[3][7]);
        expectLook(3, 7);
    }
}

TEST_F(FrmmainPanelTest, WholePositionButtons) {
    window->Clisksel(2, 7);
    window->Clisksel(2, 2);
    QTest::mouseClick(panel().wholeButton(2, 10), Qt::LeftButton);
    EXPECT_EQ(picks(2), (std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9}));
    EXPECT_EQ(panel().pickLabel(2)->text(), QStringLiteral(" 0  1  3  4  5  6  8  9 "));
    for (int d = 0; d <= 9; ++d) expectLook(2, d);
    QTest::mouseClick(panel().wholeButton(2, 11), Qt::LeftButton);
    EXPECT_TRUE(picks(2).empty());
    EXPECT_EQ(panel().pickLabel(2)->text(), "");
    for (int d = 0; d <= 9; ++d) expectLook(2, d);
    QTest::mouseClick(panel().wholeButton(2, 12), Qt::LeftButton);
    EXPECT_EQ(picks(2).size(), 10u);
    for (int d = 0; d <= 9; ++d) expectLook(2, d);
}

TEST_F(FrmmainPanelTest, PickOperationsShowLooksLabelsAndEnabling) {
    EXPECT_FALSE(workbenchEnabled());
    window->Clisksel(1, 7);
    window->CliskselCmd(1, 2);
    window->Clisksel(1, 5);
    window->Clisksel(1, 2);
    EXPECT_EQ(panel().pickLabel(1)->text(), QStringLiteral(" 7  5 "));
    for (int d = 0; d <= 9; ++d) expectLook(1, d);
    window->CliskselAdd(3, 1);
    window->CliskselAdd(3, 1);
    EXPECT_EQ(picks(3), std::vector<int>{1});
    EXPECT_FALSE(workbenchEnabled());
    window->Selagan(2, 12);
    EXPECT_TRUE(workbenchEnabled());
    window->Selagan(2, 11);
    EXPECT_FALSE(workbenchEnabled());
    window->Clisksel(2, 0);
    EXPECT_TRUE(workbenchEnabled());
    // Calls from other windows go through the same operations.
    mainWindow()->Clisksel(2, 0);
    EXPECT_FALSE(workbenchEnabled());
}

TEST_F(FrmmainPanelTest, FormPLRedrawsBarsFromPercentagesAndPicks) {
    window->Clisksel(1, 3);
    window->Clisksel(2, 4);
    // Bar rule: 12.5 fills the box, 10.5 five eighths of it, 8 and 0 nothing.
    g.DigitHitPercent[1][3] = 12.5;
    g.DigitHitPercent[1][5] = 10.5;
    g.DigitHitPercent[2][4] = 8;
    g.DigitHitPercent[3][9] = 0;
    window->FormPL();
    DigitBar* full = panel().bar(1, 3);
    EXPECT_EQ(rowsIn(full, kPickColour), full->image().height());
    DigitBar* share = panel().bar(1, 5);
    EXPECT_NEAR(rowsIn(share, kPlainBarColour), share->image().height() * 5.0 / 8.0, 1.0);
    EXPECT_EQ(rowsIn(panel().bar(2, 4), kPickColour), 0);
    EXPECT_EQ(rowsIn(panel().bar(3, 9), kPlainBarColour), 0);
    EXPECT_EQ(panel().pickLabel(1)->text(), QStringLiteral(" 3 "));
    EXPECT_EQ(panel().pickLabel(2)->text(), QStringLiteral(" 4 "));
    EXPECT_EQ(panel().pickLabel(3)->text(), "");
    EXPECT_FALSE(workbenchEnabled());

    // After an all-plain redraw (as the history commands do), FormPL brings the picks back.
    panel().drawAllBarsPlain();
    EXPECT_EQ(rowsIn(full, kPickColour), 0);
    window->FormPL();
    EXPECT_EQ(rowsIn(full, kPickColour), full->image().height());
}

// Every percentage label draws in the one designed size: a long text is cut short, never
// drawn smaller than its neighbours. Two labels of one row start with the same "10", which
// must then look the same in both.
// A percentage of fifteen significant digits shows whole: all thirty take one smaller type,
// and the designed one again once no percentage needs less.
TEST_F(FrmmainPanelTest, PercentLabelsShowWholeInOneTypeSize) {
    g.DigitHitPercent[1][0] = 10;
    g.DigitHitPercent[2][0] = 10;
    panel().showPercentTexts();
    QLabel* shortText = panel().percentLabel(1, 0);
    QLabel* longText = panel().percentLabel(2, 0);
    const double designed = longText->font().pointSizeF();

    g.DigitHitPercent[2][0] = 1000.0 / 97;
    panel().showPercentTexts();
    ASSERT_EQ(longText->text(), QStringLiteral("10.3092783505155"));
    EXPECT_LE(longText->fontMetrics().horizontalAdvance(longText->text()),
              longText->contentsRect().width());
    EXPECT_LT(longText->font().pointSizeF(), designed);
    const int prefix = shortText->fontMetrics().horizontalAdvance(QStringLiteral("10"));
    const QImage a = shortText->grab().toImage().copy(0, 0, prefix, shortText->height());
    const QImage b = longText->grab().toImage().copy(0, 0, prefix, longText->height());
    EXPECT_TRUE(a == b) << "the common start is drawn in different sizes";

    g.DigitHitPercent[2][0] = 10;
    panel().showPercentTexts();
    EXPECT_EQ(longText->font().pointSizeF(), designed);
}

// The digit boxes' type follows the work area; their boxes grow with it.
TEST_F(FrmmainPanelTest, DigitBoxesGrowWithTheirType) {
    for (const QRect& work : {QRect(0, 0, 800, 592), QRect(0, 0, 1920, 1080)}) {
        openMainWindow(work);
        window->show();
        QCheckBox* box = window->findChild<QCheckBox*>("Command2(7)");
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const int digit = QFontInfo(box->font()).pixelSize();
        EXPECT_GE(indicator.height(), 0.7 * digit) << work.width();
    }
}

TEST_F(FrmmainPanelTest, BarsKeepTheirDrawingWhenRepainted) {
    window->Clisksel(1, 3);
    g.DigitHitPercent[1][3] = 11;
    window->FormPL();
    DigitBar* bar = panel().bar(1, 3);
    const QImage before = bar->image();
    bar->repaint();
    EXPECT_EQ(bar->image(), before);
    const QImage shown = bar->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() - 3), kPickColour);
}

}  // namespace
