// The history analysis window: its grid, the picks it toggles through the main window,
// the recount and omission questions, its closing and its menus.
#include "analysis/frmpic.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "analysis/chart_openers.h"
#include "analysis/digit_grid_model.h"
#include "analysis/view_params.h"
#include "analysis_fixture.h"
#include "desktop/geometry.h"
#include "selection/frmxhfw.h"
#include "support/contrast.h"

namespace {

class FrmpicTest : public AnalysisTest {
  protected:
    void TearDown() override {
        delete Frmpic::instance();
        frmXhfw::unload();
        AnalysisTest::TearDown();
    }
    Frmpic& open() {
        Frmpic* window = Frmpic::reopen();
        return *window;
    }
    static QString cell(Frmpic& w, int row, int column) { return w.model().text(row, column); }
    static QString row(Frmpic& w, int r, int p) {
        QString digits;
        for (int d = 0; d <= 9; ++d) digits += cell(w, r, 11 * (p - 1) + d + 1) + ",";
        return digits;
    }
    void release(Frmpic& w, int r, int column) {
        w.setCurrentCell(r, column);
        w.MSFlexGrid1_MouseUp();
    }
};

TEST_F(FrmpicTest, GridOfDrawsAndSummaryRows) {
    store(std::vector<int>{354, 120, 354});
    Frmpic& w = open();
    const DigitGridModel& m = w.model();
    EXPECT_EQ(m.rowCount(), 3 + 3);  // draws and summary rows under the header
    EXPECT_EQ(cell(w, 0, 0), "期号\\每位各码");
    EXPECT_EQ(cell(w, 0, 1), "10");
    EXPECT_EQ(cell(w, 0, 10), "19");
    EXPECT_EQ(cell(w, 0, 12), "20");
    EXPECT_EQ(cell(w, 0, 32), "39");
    EXPECT_EQ(cell(w, 1, 0), "2004001");
    EXPECT_EQ(row(w, 1, 1), ",,,3,,,,,,,");
    EXPECT_EQ(cell(w, 1, 17), "5");
    EXPECT_EQ(cell(w, 1, 27), "4");
    EXPECT_EQ(m.background(1, 4), DigitGridModel::kDrawnColor);
    EXPECT_NE(m.background(1, 5), DigitGridModel::kDrawnColor);
    for (int r = 0; r <= 6; ++r)
        for (int c : {11, 22}) {
            EXPECT_EQ(cell(w, r, c), "");
            EXPECT_EQ(m.background(r, c), DigitGridModel::kSeparatorColor);
        }
    // The header cells of the separators are painted as blue as their columns.
    QHeaderView* header = w.grid()->horizontalHeader();
    const QImage picture = header->grab().toImage();
    for (int c : {11, 22}) {
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        EXPECT_EQ(picture.pixelColor(x, header->height() / 2), DigitGridModel::kSeparatorColor);
    }
    EXPECT_EQ(cell(w, 4, 0), "遗漏期数");
    EXPECT_EQ(cell(w, 5, 0), "出现次数(双击指定)");
    EXPECT_EQ(cell(w, 6, 0), "选中'√'");
    EXPECT_EQ(row(w, 4, 1), "3,1,3,0,3,3,3,3,3,3,");  // after the third draw
    EXPECT_EQ(row(w, 5, 1), "0,1,0,2,0,0,0,0,0,0,");
    EXPECT_EQ(g.CurrentOmission[0][1], 3);
    EXPECT_TRUE(g.HistoryGridBuilt);
}

// Under a light highlight, as Linux themes have it: every text of the grid, the digits on
// green, the issues and the summary rows, reads on the cell it is drawn on, as the model
// gives its colours and as the grid paints them.
TEST_F(FrmpicTest, EveryCellTextReadsOnItsCell) {
    const LightHighlight theme;
    store(std::vector<int>{354, 120, 909});
    Frmpic& w = open();
    release(w, 1, 4);  // a check mark in the pick row
    const DigitGridModel& m = w.model();
    QSet<QRgb> backgrounds;
    for (int r = 1; r <= m.pickRow(); ++r)
        for (int c = 0; c < kDigitGridColumns; ++c) {
            const QModelIndex cell = m.cellIndex(r, c);
            if (m.data(cell, Qt::DisplayRole).toString().isEmpty()) continue;
            const QColor text = m.data(cell, Qt::ForegroundRole).value<QColor>();
            const QColor back = m.data(cell, Qt::BackgroundRole).value<QColor>();
            EXPECT_GE(contrastRatio(text, back), kLeastReadableContrast)
                << "row " << r << ", column " << c << ": " << qPrintable(text.name()) << " on "
                << qPrintable(back.name());
            backgrounds.insert(back.rgb());
        }
    EXPECT_TRUE(backgrounds.contains(DigitGridModel::kDrawnColor.rgb()));
    EXPECT_GE(backgrounds.size(), 2);

    // The ink of a drawn digit (not the current cell): its darkest pixel reads on the green.
    QTableView* grid = w.grid();
    const QImage picture = grid->viewport()->grab().toImage();
    const QRect drawn = grid->visualRect(m.cellIndex(2, digitColumn(1, 1)));
    double ink = 1;
    for (int y = drawn.top() + 1; y < drawn.bottom(); ++y)
        for (int x = drawn.left() + 1; x < drawn.right(); ++x)
            ink =
                std::max(ink, contrastRatio(picture.pixelColor(x, y), DigitGridModel::kDrawnColor));
    EXPECT_GE(ink, kLeastReadableContrast);
}

TEST_F(FrmpicTest, EmptyHistoryShowsFourRows) {
    g.CurrentOmission[5][2] = 7;
    Frmpic& w = open();
    EXPECT_EQ(w.model().rowCount(), 3);
    EXPECT_EQ(row(w, 2, 2), "0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(cell(w, 1, digitColumn(2, 5)), "");
    EXPECT_EQ(g.CurrentOmission[5][2], 7);
}

TEST_F(FrmpicTest, ReleasesTogglePicksThroughTheMainWindow) {
    store(std::vector<int>{354, 120});
    Frmpic& w = open();
    const int pickRow = w.model().pickRow();
    release(w, 1, 4);  // position 1, digit 3, on a draw row where it was drawn
    EXPECT_TRUE(g.DigitPicked[1][3]);
    EXPECT_EQ(g.PickedText[1], " 3 ");
    EXPECT_EQ(cell(w, pickRow, 4), "√");
    EXPECT_EQ(mainWindow.toggles, (std::vector<std::pair<int, int>>{{1, 3}}));

    for (int d : {3, 7, 1}) release(w, 2, digitColumn(2, d));
    release(w, pickRow, 19);  // digit 7 of position 2 again, on the check-mark row
    EXPECT_EQ(g.PickedCount[2], 2);
    EXPECT_EQ(g.PickedText[2], " 3  1 ");
    EXPECT_EQ(g.PickedSlot[2][1], 2);
    EXPECT_EQ(cell(w, pickRow, 19), "");

    release(w, 1, 11);  // the separator acts as digit 9 of position 1
    EXPECT_TRUE(g.DigitPicked[1][9]);
    const size_t before = mainWindow.toggles.size();
    release(w, w.model().omissionRow(), 4);
    release(w, w.model().occurrenceRow(), 4);
    release(w, 1, 0);
    EXPECT_EQ(mainWindow.toggles.size(), before);
}

TEST_F(FrmpicTest, ReleaseBelowTheRowsTogglesNothing) {
    store(std::vector<int>{354});
    Frmpic& w = open();
    QTableView* grid = w.grid();
    QWidget* viewport = grid->viewport();
    const QRect cell = grid->visualRect(w.model().cellIndex(1, 4));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(g.DigitPicked[1][3]);
    const QRect last = grid->visualRect(w.model().cellIndex(w.model().pickRow(), 4));
    const QPoint blank(last.center().x(), last.bottom() + 3 * last.height());
    ASSERT_LT(blank.y(), viewport->height());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, blank);
    EXPECT_TRUE(g.DigitPicked[1][3]);
    EXPECT_EQ(mainWindow.toggles.size(), 1u);
}

TEST_F(FrmpicTest, RecountAsksUntilTheAnswerIsUsable) {
    std::vector<int> digits;
    for (int n = 1; n <= 100; ++n) digits.push_back(n % 10 * 100 + 55);
    store(digits);
    Frmpic& w = open();
    const int occurrences = w.model().occurrenceRow();
    w.setCurrentCell(occurrences, 1);
    ui.inputAnswers = {QString("abc"), QString("-3"), QString("10")};
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    w.MSFlexGrid1_DblClick();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "请输入数字");
    EXPECT_EQ(ui.messages[1].text, "请输入一个正数");
    EXPECT_EQ(ui.messages[1].title, "输入错误");
    EXPECT_EQ(ui.inputs.back().defaultText, "100");
    EXPECT_EQ(ui.inputs.back().title, "历史次数检索");
    EXPECT_EQ(row(w, occurrences, 1), "1,1,1,1,1,1,1,1,1,1,");
    EXPECT_EQ(cell(w, occurrences, digitColumn(2, 5)), "10");

    for (const QString& unchanged : {QString("0"), QString("")}) {
        ui.inputAnswers = {unchanged};
        w.MSFlexGrid1_DblClick();
        EXPECT_EQ(cell(w, occurrences, digitColumn(2, 5)), "10");
    }
    ui.inputAnswers = {QString("x")};
    ui.messageAnswers = {MsgResult::Cancel};
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(ui.inputs.size(), 6u);  // Cancel at the message asks no more
}

TEST_F(FrmpicTest, OmissionRowShowsTheEnteredIssueButKeepsTheCurrentState) {
    store(std::vector<int>{123, 456, 123});
    Frmpic& w = open();
    const auto state = g.CurrentOmission;
    const int omission = w.model().omissionRow();
    w.setCurrentCell(omission, 2);
    ui.inputAnswers = {QString("2004002")};
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(cell(w, omission, digitColumn(1, 1)), "1");
    EXPECT_EQ(cell(w, omission, digitColumn(1, 4)), "0");
    EXPECT_EQ(g.CurrentOmission, state);

    ui.inputAnswers = {QString("2009999")};
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(ui.lastMessage(), "历史中没有期号 2009999 的遗漏记录。");
    EXPECT_EQ(cell(w, omission, digitColumn(1, 4)), "0");
    ui.inputAnswers = {QString("3")};  // no such issue: draw 3, what the default answer names
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(cell(w, omission, digitColumn(1, 1)), "0");
}

// A history database altered by hand, its Ylqs without one column: the omission row shows the
// other counts, as the window opens and for the issue asked, and only the counts shown become
// the current state.
TEST_F(FrmpicTest, OmissionRowShowsTheCountsThereAreWhereYlqsLacksAColumn) {
    store(std::vector<int>{123, 456, 123});
    g.dbHistory->exec("ALTER TABLE Ylqs DROP COLUMN ylqs14");
    g.CurrentOmission[4][1] = 77;
    Frmpic& w = open();
    const int omission = w.model().omissionRow();
    EXPECT_EQ(row(w, omission, 1), "3,0,3,3,,3,3,3,3,3,");
    EXPECT_EQ(row(w, omission, 3), "3,3,3,0,3,3,1,3,3,3,");
    EXPECT_EQ(g.CurrentOmission[4][1], 77);
    EXPECT_EQ(g.CurrentOmission[1][1], 0);
    EXPECT_EQ(g.CurrentOmission[3][3], 0);

    w.setCurrentCell(omission, 2);
    ui.inputAnswers = {QString("2004002")};
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(row(w, omission, 1), "2,1,2,2,,2,2,2,2,2,");
}

TEST_F(FrmpicTest, DoubleClickElsewhereAsksNothing) {
    store(std::vector<int>{123});
    Frmpic& w = open();
    for (int r : {1, w.model().pickRow()}) {
        w.setCurrentCell(r, 3);
        w.MSFlexGrid1_DblClick();
    }
    EXPECT_TRUE(ui.inputs.empty());
}

TEST_F(FrmpicTest, ReopeningRebuildsAndClosingRedrawsThePanel) {
    store(std::vector<int>{123});
    Frmpic* first = &open();
    togglePick(3, 8);  // a pick in the main window meanwhile
    Frmpic* second = Frmpic::reopen();
    EXPECT_EQ(mainWindow.redraws, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->model().text(second->model().pickRow(), digitColumn(3, 8)), "√");
    second->close();
    EXPECT_EQ(mainWindow.redraws, 2);
    EXPECT_EQ(Frmpic::instance(), nullptr);
}

// The window manager sizes the window after it is shown (maximizing, framing): whatever size
// it ends at, the pick row stays whole in sight until the user scrolls.
TEST_F(FrmpicTest, PickRowStaysInSightWhenTheWindowManagerResizes) {
    store(std::vector<int>(300, 354));
    setWorkAreaOverride(QRect(0, 0, 1024, 768));
    Frmpic& w = open();
    QTest::qWait(10);
    QTableView& grid = *w.grid();
    const auto pickRowInSight = [&] {
        const QRect pickRow = grid.visualRect(w.model().cellIndex(w.model().pickRow(), 0));
        return grid.viewport()->rect().contains(pickRow);
    };
    for (const int shrink : {0, 21, 45}) {  // no frame, a title bar, a title and a task bar
        w.resize(1024, 768 - shrink);
        QTest::qWait(10);
        EXPECT_TRUE(pickRowInSight()) << "shrunk by " << shrink;
    }
    // Once the user has scrolled, a resize leaves the grid where the user put it.
    grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    w.resize(1024, 700);
    QTest::qWait(10);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    setWorkAreaOverride(std::nullopt);
}

QAction* item(Frmpic& w, const QString& name) { return w.findChild<QAction*>(name); }

TEST_F(FrmpicTest, MenusStoreTheParameterAndShowTheView) {
    store(std::vector<int>{123, 456});
    Frmpic& w = open();
    EXPECT_EQ(w.menuBar()->actions().size(), 7);
    struct Case {
        const char* item;
        const char* view;
        const char* column;
    };
    for (const Case c : {Case{"mnuJh", "frm3Dtec", "ZnumJ"},
                         {"mnuOhT", "frm3Dtj", "ZnumO"},
                         {"mnuTjwei(1)", "frm3Dtj", "fig1"},
                         {"mnuTjwei(7)", "frm3Dtj", "fig7"},
                         {"mnuTjchusan(2)", "frm3Dtj", "Div32"},
                         {"mnuTjchuwu(4)", "frm3Dtj", "Div54"},
                         {"mnuDxcT", "frm3Dtj", "CnumDX"}}) {
        ASSERT_NE(item(w, c.item), nullptr) << c.item;
        item(w, c.item)->trigger();
        EXPECT_EQ(ui.modalsShown.back(), c.view) << c.item;
        EXPECT_EQ(ParamColumnName, c.column) << c.item;
    }
    item(w, "mnuFljp(1)")->trigger();
    EXPECT_EQ(FollowLag, 1);
    item(w, "mnuFljp(0)")->trigger();
    EXPECT_EQ(FollowLag, 0);
    EXPECT_EQ(ui.modalsShown.back(), "FrmGs");
    for (const char* name : {"mnuLit", "mnuXg", "mnuGaiv", "mnuBt", "mnu3d"})
        item(w, name)->trigger();
    EXPECT_EQ(ui.modalsShown.mid(ui.modalsShown.size() - 5),
              (QStringList{"FrmJcsarr", "FrmXg", "frmGl", "FrmCir", "frm3D"}));
    EXPECT_EQ(item(w, "Gao5")->text(), " 5位高频号码选择(&V)");
}

TEST_F(FrmpicTest, ChartItemsOpenWhatIsRegistered) {
    Frmpic& w = open();
    QWidget* openedOver = nullptr;
    registerChartOpener("mnucan", [&](QWidget* parent) { openedOver = parent; });
    item(w, "mnucan")->trigger();
    EXPECT_EQ(openedOver, &w);
    registerChartOpener("mnucan", nullptr);
    EXPECT_FALSE(hasChartOpener("mnucan"));
    const qsizetype shown = ui.modalsShown.size();
    for (const char* name : {"mnuWei", "mnuJodx(3)", "Gao4", "Di7"}) item(w, name)->trigger();
    EXPECT_EQ(ui.modalsShown.size(), shown);
    EXPECT_TRUE(mainWindow.toggles.empty());
}

TEST_F(FrmpicTest, FrequencyPickUpdatesTheCheckMarkRow) {
    store(std::vector<int>{123, 123, 456});
    Frmpic& w = open();
    ui.inputAnswers = {QString("1")};
    item(w, "Gao1")->trigger();
    ASSERT_EQ(mainWindow.toggles, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(w.model().text(w.model().pickRow(), digitColumn(1, 1)), "√");
}

}  // namespace
