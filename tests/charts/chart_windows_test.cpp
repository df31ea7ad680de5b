// The chart windows offscreen: opening from the analysis menus, activation drawing from the
// arrays (loading them first), the print pop-up on boxes and background, printing and its
// failure, and Frmtec2's click into the enlarged sum chart.
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/chart_openers.h"
#include "charts/chart_registration.h"
#include "charts/frmbigt.h"
#include "charts/small_multiple_window.h"
#include "charts_fixture.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

namespace {

class ChartWindowsTest : public ChartsTest {
  protected:
    // Opens the window the way a menu does; `inside` runs while it is shown.
    void openFromMenu(const QString& item, const std::function<void(QDialog&)>& inside) {
        registerTrendCharts();
        // Takes the place of the modal loop: the dialog is really shown, so its activation code
        // runs and draws, then the checks run and it is closed. Without the show the boxes would
        // hold no marks to look at.
        ui.onModal = [&](QDialog& dialog) {
            dialog.show();
            inside(dialog);
            dialog.close();
            return 0;
        };
        ASSERT_TRUE(openChart(item, nullptr)) << item.toStdString();
    }
    ScriptedUi ui;
};

// Keeps the blue marks, which are the data, and drops the rest of the chart. Each segment between
// two draws gives a line and a dot, so n draws give 2 * (n - 1) marks: four for three draws, none
// for one.
ChartMarks seriesOnly(const ChartBox* box) {
    ChartMarks marks;
    for (const ChartMark& m : box->marks())
        if (m.colour == chart_colour::Blue) marks.push_back(m);
    return marks;
}

TEST_F(ChartWindowsTest, EveryMenuItemOpensItsWindow) {
    setHistory({123});
    const QStringList items{"mnucan", "mnuSum", "mnuShun", "mnuGao", "mnuDv3",
                            "mnuDv5", "mnuJo",  "mnuDx",   "mnuWei", "mnuBiaozhuncha"};
    // One draw is enough here, as only the opening counts. The names below are matched to the
    // items by position, so both lists have to keep the same order.
    for (const QString& item : items) openFromMenu(item, [](QDialog&) {});
    EXPECT_EQ(ui.modalsShown, (QStringList{"Frmtec1", "Frmtec2", "Frmtec3", "Frmtec4", "FrmDiv3",
                                           "FrmDiv5", "Frmjo", "Frmbm", "FrmBigb", "FrmBigg"}));
}

TEST_F(ChartWindowsTest, ActivationLoadsTheArraysFirst) {
    TestUser user;
    ASSERT_TRUE(user.valid());
    g.dbHistory = Database::open(user.historyPath());
    storeFixtureDraws(*g.dbHistory, nullptr, {{2004001, {1, 3, 5}}, {2004002, {2, 4, 6}}});
    g.Params.ParamJnum[1] = g.Params.ParamJnum[2] = 0;  // stale memory the load replaces
    ASSERT_FALSE(g.ParamArraysLoaded);
    openFromMenu("mnucan", [&](QDialog& dialog) {
        const ChartBox* odd = dialog.findChild<ChartBox*>("Picture1");
        // The chart puts a count at 7 minus its value. The first stored draw 1, 3, 5 has three odd
        // digits and the second has none, so the line runs from 4 to 7; the zeros put into memory
        // would have given a flat line at 7.
        EXPECT_EQ(seriesOnly(odd).at(0), lineMark({0, 7 - 3}, {1, 7}, chart_colour::Blue));
    });
    EXPECT_TRUE(g.ParamArraysLoaded);
}

TEST_F(ChartWindowsTest, UnreadableHistoryDrawsWhatMemoryHolds) {
    TestUser user;
    ASSERT_TRUE(user.valid());
    g.dbHistory = Database::open(user.historyPath());
    storeFixtureDraws(*g.dbHistory, nullptr, {{2004001, {1, 3, 5}}, {2004002, {2, 4, 6}}});
    // The table goes only after the draws are stored, so the database is open but the load fails.
    // The window has to draw all the same from the arrays as they are.
    g.dbHistory->exec("DROP TABLE [fig]");
    openFromMenu("mnuGao", [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<ChartBox*>("Picture3")->marks().size(), 6u + 2);
    });
    EXPECT_FALSE(g.ParamArraysLoaded) << "the next activation tries again";
}

TEST_F(ChartWindowsTest, ActivationRedrawsWithCurrentData) {
    setHistory({135, 246, 111});
    SmallMultipleWindow window(*smallMultipleDesign("Frmtec1"));
    window.show();
    ChartBox* odd = window.box("Picture1");
    EXPECT_EQ(seriesOnly(odd).size(), 4u);
    // Only the count changes and the arrays stay, so the drop from four marks to two shows that
    // activation reads the count anew and clears the old marks first.
    g.DrawCount = 2;
    window.Form_Activate();
    EXPECT_EQ(seriesOnly(odd).size(), 2u);
    EXPECT_FALSE(odd->image().isNull());
    EXPECT_EQ(odd->image().pixelColor(odd->image().width() - 1, 0), odd->background())
        << "the right end stays empty with fewer than 101 draws";
}

// Titles read from top to bottom one character a line; the spaces of "1 位奇偶性" or
// "除 5 余 0" must not add blank lines that squeeze the title into its narrow label.
TEST_F(ChartWindowsTest, VerticalTitlesStackOnlyTheirCharacters) {
    const struct {
        const char* window;
        const char* label;
        QString text;
    } cases[] = {{"Frmjo", "lb1(1)", "1\n位\n奇\n偶\n性"},
                 {"Frmbm", "lb1(3)", "3\n位\n大\n小\n性"},
                 {"FrmDiv3", "Title1", "除\n3\n余\n0"},
                 {"FrmDiv5", "Title5", "除\n5\n余\n4"},
                 {"Frmtec1", "Title1", "奇\n数\n个\n数\n走\n势"}};
    for (const auto& c : cases) {
        SmallMultipleWindow window(*smallMultipleDesign(c.window));
        const auto* title = window.findChild<QLabel*>(c.label);
        ASSERT_TRUE(title) << c.window << " " << c.label;
        EXPECT_EQ(title->text(), c.text) << c.window << " " << c.label;
    }
}

TEST_F(ChartWindowsTest, RightButtonPopsUpThePrintMenu) {
    setHistory({123});
    SmallMultipleWindow window(*smallMultipleDesign("Frmtec3"));
    window.show();
    QTest::mouseClick(window.box("Picture4"), Qt::RightButton);
    // This point lies on the bare background of the window, the second place where the menu is
    // offered.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseClick(window.box("Picture4"), Qt::LeftButton);
    // Qt hands a mouse press that a label ignores on to its parent, so the window has to tell a
    // title from its own background. Of the four clicks only the first two may bring up the menu.
    QTest::mouseClick(window.findChild<QLabel*>("Title2"), Qt::RightButton);
    EXPECT_EQ(ui.popupsShown, (QStringList{"mnuPt", "mnuPt"}));
    EXPECT_EQ(window.mnuPt()->actions().at(0)->text(), "打印图形窗体(&P)");
}

TEST_F(ChartWindowsTest, PrintsTheWindowImage) {
    setHistory({123, 456});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    ui.printerPdfFile = pdf;
    SmallMultipleWindow window(*smallMultipleDesign("Frmbm"));
    window.show();
    ui.popupAnswers = {"mnuPrint", "mnuPrint"};
    // The menu item is chosen both times, but the printer dialog is first cancelled and then
    // accepted. Only the second round may create the file, and neither may show a message.
    ui.printerAnswers = {false, true};
    QTest::mouseClick(window.box("Picture1(2)"), Qt::RightButton);
    EXPECT_FALSE(QFile::exists(pdf)) << "cancelled: nothing printed, nothing said";
    QTest::mouseClick(window.box("Picture1(2)"), Qt::RightButton);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ChartWindowsTest, PrintFailureIsToldOnce) {
    setHistory({123});
    // The folder does not exist, so the PDF cannot be created and printing fails although the
    // dialog was accepted.
    ui.printerPdfFile = "/nonexistent-folder/chart.pdf";
    SmallMultipleWindow window(*smallMultipleDesign("Frmjo"));
    window.show();
    const ChartMarks before = window.box("Picture1(0)")->marks();
    ui.printerAnswers = {true};
    window.mnuPrint_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "抱歉！发生错误，图形不能打印！");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::Ok);
    // A failed print must leave the chart on the screen as it was.
    EXPECT_EQ(window.box("Picture1(0)")->marks(), before);
}

TEST_F(ChartWindowsTest, SumBoxClickOpensTheEnlargedChartThenRedraws) {
    setHistory(cycle(50, {123, 789}));
    SmallMultipleWindow window(*smallMultipleDesign("Frmtec2"));
    window.show();
    ChartBox* sum = window.box("Picture1");
    EXPECT_EQ(sum->toolTip(), "单击鼠标左键显示放大坐标图");
    ui.onModal = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmBigt");
        // Changed while the enlarged chart is open, so the marks counted afterwards can only come
        // from a redraw made once it has closed.
        g.DrawCount = 3;  // the history the window finds on coming back
        return 0;
    };
    QTest::mouseClick(window.box("Picture2"), Qt::LeftButton);
    EXPECT_TRUE(ui.modalsShown.isEmpty()) << "only the sum box opens it";
    QTest::mouseClick(sum, Qt::LeftButton);
    EXPECT_EQ(ui.modalsShown, QStringList{"frmBigt"});
    EXPECT_EQ(seriesOnly(sum).size(), 4u) << "both boxes redrawn for three draws";
    EXPECT_EQ(seriesOnly(window.box("Picture2")).size(), 4u);
    // The right button keeps its usual meaning on the sum box: the print menu and not the enlarged
    // chart.
    QTest::mouseClick(sum, Qt::RightButton);
    EXPECT_EQ(ui.popupsShown, QStringList{"mnuPt"});
}

TEST_F(ChartWindowsTest, ReturningFromAnotherOwnWindowRedraws) {
    setHistory({123, 456, 789});
    SmallMultipleWindow window(*smallMultipleDesign("FrmDiv3"));
    window.show();
    window.activateWindow();
    // Activation arrives as an event, so the queue has to be run after each change of window
    // before its effect can be checked.
    QApplication::processEvents();
    // With one draw there are no segments. The four old marks have to stay while the other window
    // is active and vanish when this one is active again, which ties the redraw to the return and
    // not to the change of data.
    g.DrawCount = 1;
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(seriesOnly(window.box("Picture1")).size(), 4u) << "not active: nothing redrawn";
    window.activateWindow();
    QApplication::processEvents();
    // Checked first, so that a platform that refuses the focus is reported as such and not as a
    // missing redraw.
    ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle())
        << "the platform did not give the window the focus";
    EXPECT_TRUE(seriesOnly(window.box("Picture1")).empty());
}

}  // namespace
