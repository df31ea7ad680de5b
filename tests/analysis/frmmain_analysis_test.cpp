// The analysis window opened from the main window: real mouse clicks on its grid change
// the picks and the main window's digit panel; reopening and closing redraw the panel.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "analysis/digit_grid_model.h"
#include "analysis/frmpic.h"
#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_panel.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "support/history_fixture.h"
#include "support/main_window_fixture.h"

namespace {

class FrmmainAnalysisTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), 50));
        openMainWindow(QRect(0, 0, 1024, 740));
    }
    void TearDown() override {
        delete Frmpic::instance();
        MainWindowTest::TearDown();
    }
    // The centre of a grid cell (row 1 or below) in the viewport.
    static QPoint cellCentre(Frmpic& pic, int row, int column) {
        QTableView* grid = pic.grid();
        grid->scrollTo(pic.model().cellIndex(row, column));
        return grid->visualRect(pic.model().cellIndex(row, column)).center();
    }
};

TEST_F(FrmmainAnalysisTest, ClicksOnTheGridPickOnTheMainWindow) {
    window->findChild<QPushButton*>("CmdHtyals")->click();
    Frmpic* pic = Frmpic::instance();
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(pic->isVisible());
    EXPECT_EQ(pic->model().drawCount(), 50);

    QWidget* viewport = pic->grid()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, cellCentre(*pic, 10, digitColumn(2, 6)));
    EXPECT_TRUE(g.DigitPicked[2][6]);
    EXPECT_TRUE(window->panel().digitBox(2, 6)->isChecked());
    EXPECT_EQ(pic->model().text(pic->model().pickRow(), digitColumn(2, 6)), "√");

    // A double click on a draw releases twice: the pick ends as it was.
    const QPoint cell = cellCentre(*pic, 10, digitColumn(1, 2));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell);
    EXPECT_FALSE(g.DigitPicked[1][2]);
    EXPECT_TRUE(ui.inputs.empty());

    // A double click on the occurrence row asks for the number of draws instead.
    ui.inputAnswers = {std::nullopt};
    const QPoint count = cellCentre(*pic, pic->model().occurrenceRow(), 3);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, count);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, count);
    EXPECT_EQ(ui.inputs.size(), 1u);
    EXPECT_FALSE(g.DigitPicked[1][2]);
}

TEST_F(FrmmainAnalysisTest, MenuReopensAFreshWindow) {
    QAction* mnuSy = window->findChild<QAction*>("mnuSy");
    mnuSy->trigger();
    Frmpic* first = Frmpic::instance();
    window->Clisksel(3, 4);  // picked in the main window while the analysis window is open
    mnuSy->trigger();
    Frmpic* second = Frmpic::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->model().text(second->model().pickRow(), digitColumn(3, 4)), "√");
    second->close();
    EXPECT_EQ(Frmpic::instance(), nullptr);
    EXPECT_TRUE(g.HistoryGridBuilt);
}

// The Qt boxes and the range dialog, opened from the analysis window's menu, stand over that
// window although the range dialog belongs to the main window; afterwards it belongs to the
// main window again.
TEST_F(FrmmainAnalysisTest, DialogsOpenedFromTheAnalysisWindowStandOverIt) {
    window->show();
    window->findChild<QAction*>("mnuSy")->trigger();
    Frmpic* pic = Frmpic::instance();
    ASSERT_NE(pic, nullptr);
    pic->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pic));
    setUiService(nullptr);  // the real boxes and windows

    struct Shown {
        QString name;
        QWidget* parent;
    };
    std::vector<Shown> shown;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        shown.push_back({dialog->objectName(), dialog->parentWidget()});
        dialog->accept();
    });
    answer.start();
    pic->findChild<QAction*>("Gaoge")->trigger();
    answer.stop();
    setUiService(&ui);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "InputBox");
    EXPECT_EQ(shown[1].name, "frmXhfw");
    for (const Shown& dialog : shown) EXPECT_EQ(dialog.parent, pic) << dialog.name.toStdString();
    QDialog* range = window->findChild<QDialog*>("frmXhfw");
    ASSERT_NE(range, nullptr);
    EXPECT_FALSE(pic->findChild<QDialog*>("frmXhfw"));
}

}  // namespace
