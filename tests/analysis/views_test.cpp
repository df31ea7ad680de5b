// The modal views of the analysis menus: pair/triple and follow tables, probability
// moments, trend and distribution views, the parameter list and the digit charts.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPieSeries>
#include <QTableView>
#include <algorithm>

#include "analysis/cell_grid.h"
#include "analysis/frm3d_charts.h"
#include "analysis/frm3dtec.h"
#include "analysis/frm3dtj.h"
#include "analysis/frmgl.h"
#include "analysis/frmgs.h"
#include "analysis/frmjcsarr.h"
#include "analysis/frmxg.h"
#include "analysis/view_params.h"
#include "analysis_fixture.h"
#include "storage/program_folder.h"

namespace {

using ViewsTest = AnalysisTest;

// The labels an axis of a shown chart draws: below the plot from left to right (x), or left
// of it from the bottom up (y).
QStringList drawnLabels(QDialog& window, QChart* chart, Qt::Orientation axis) {
    // A chart places its axis labels during layout, so the window is shown and the event loop is
    // run a few times before any position is read.
    window.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // The plot area is in the chart's own coordinates. It is mapped to the scene because the text
    // items below are compared by their scene rectangles.
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    QList<std::pair<qreal, QString>> found;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
        const QRectF at = text->sceneBoundingRect();
        if (axis == Qt::Horizontal && at.top() >= plot.bottom() - 1)
            found.append({at.center().x(), text->toPlainText()});
        // The height check keeps out texts that stand left of the plot but above or below it, such
        // as a label of the horizontal axis. One unit of slack allows for rounding.
        if (axis == Qt::Vertical && at.right() <= plot.left() + 1 &&
            at.center().y() >= plot.top() - 1 && at.center().y() <= plot.bottom() + 1)
            found.append({-at.center().y(), text->toPlainText()});
    }
    // Pairs sort by position first. Scene y grows downward, so the negated y stored for the
    // vertical axis puts the lowest label first.
    std::sort(found.begin(), found.end());
    QStringList labels;
    for (const auto& [where, label] : found) labels << label;
    return labels;
}

// Cells r, c = 1..10 of a table as one text per row, "." for an empty cell.
QStringList rows(const CellGridModel& m, int first, int last) {
    QStringList list;
    for (int r = first; r <= last; ++r) {
        QStringList cells;
        // Column 0 is the row's own heading, so a text has eleven parts and part c + 1 of a digit
        // row belongs to digit c - 1.
        for (int c = 0; c <= 10; ++c) cells << (m.text(r, c).isEmpty() ? "." : m.text(r, c));
        list << cells.join(' ');
    }
    return list;
}

TEST_F(ViewsTest, PairTableAndTheSwitchToTriples) {
    store(std::vector<int>{123, 335});
    FrmXg w;
    w.Form_Load();
    const CellGridModel& m = w.model();
    EXPECT_EQ(m.text(0, 0), "相关参数");
    EXPECT_EQ(rows(m, 0, 0).front(), "相关参数 0 1 2 3 4 5 6 7 8 9");
    // Row and column n + 1 stand for digit n, and cells above the diagonal stay empty. In 335 the
    // 5 meets each of the two 3s, so row 5 shows 2 under digit 3, while the two 3s give 1 on the
    // diagonal.
    EXPECT_EQ(rows(m, 2, 6), (QStringList{"1 0 0 . . . . . . . .", "2 0 1 0 . . . . . . .",
                                          "3 0 1 1 1 . . . . . .", "4 0 0 0 0 0 . . . . .",
                                          "5 0 0 0 2 0 0 . . . ."}));

    ui.popupAnswers = {"mnuXiangguan(3)"};
    // The first three answers are each refused with a message and the question is put again; the
    // fourth is accepted after rounding.
    ui.inputAnswers = {QString("abc"), QString("12"), QString("-1"), QString("4.6")};
    w.MSFlexGrid1_MouseDown(Qt::RightButton, {});
    EXPECT_EQ(ui.popupsShown, QStringList{"mnuXiang"});
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "请输入数字");
    EXPECT_EQ(ui.messages[1].text, "请输入0~9之间的数字");
    EXPECT_EQ(ui.inputs.front().prompt, "请输入其中的1个相关数,然后与剩余2个组成相关列表");
    // 4.6 is the digit 5: only 335 holds it.
    EXPECT_EQ(m.text(6, 4), "2");
    EXPECT_EQ(m.text(4, 4), "1");
    // Digits 2 and 1 met in 123 alone, which holds no 5, so their count drops from 1 in the pair
    // table to 0 here.
    EXPECT_EQ(m.text(3, 2), "0");

    ui.inputAnswers = {std::nullopt};
    w.mnuXiangguan_Click(3);  // Cancel keeps the triple table on screen
    EXPECT_EQ(m.text(6, 4), "2");
    // This cell tells the two tables apart: 0 for triples, 1 for pairs. The cell checked before it
    // reads 2 in both.
    EXPECT_EQ(m.text(3, 2), "0");
    w.MSFlexGrid1_MouseDown(Qt::LeftButton, {});
    EXPECT_EQ(ui.popupsShown.size(), 1);
    w.mnuXiangguan_Click(2);
    EXPECT_EQ(m.text(3, 2), "1");
}

TEST_F(ViewsTest, FollowTableForEitherLag) {
    store(std::vector<int>{123, 456, 119, 278});
    // The lag is a global set before the form loads. With 1, each draw is matched with the draw
    // two places later: 123 with 119 and 456 with 278.
    FollowLag = 1;
    FrmGs w;
    w.Form_Load();
    const CellGridModel& m = w.model();
    EXPECT_EQ(m.text(0, 0), "前期\\下期");
    EXPECT_EQ(m.text(12, 0), "上2期跟随");
    // The rows are headed by the digits of 119, the draw two before the next one, with its
    // repeated 1 listed twice. A 1 stood in 123, which 119 followed, hence 2 under digit 1 and 1
    // under digit 9. The last row adds up the three above it.
    EXPECT_EQ(rows(m, 13, 16),
              (QStringList{"1 0 2 0 0 0 0 0 0 0 1", "1 0 2 0 0 0 0 0 0 0 1",
                           "9 0 0 0 0 0 0 0 0 0 0", "上2期总跟随 0 4 0 0 0 0 0 0 0 2"}));
    EXPECT_EQ(rows(m, 11, 11).front(), ". . . . . . . . . . .");

    FollowLag = 0;
    FrmGs follow;
    follow.Form_Load();
    EXPECT_EQ(follow.model().text(12, 0), "上1期跟随");
    // With lag 0 the leading draw is the latest, 278, so the first row is headed by 2.
    EXPECT_EQ(follow.model().text(13, 0), "2");
}

TEST_F(ViewsTest, FollowTableOfAnEmptyHistory) {
    FollowLag = 0;
    FrmGs w;
    w.Form_Load();
    // Without a leading draw the three digit rows have not even a heading, but the total row is
    // still written, with zeros.
    EXPECT_EQ(rows(w.model(), 13, 16),
              (QStringList{". . . . . . . . . . .", ". . . . . . . . . . .",
                           ". . . . . . . . . . .", "上1期总跟随 0 0 0 0 0 0 0 0 0 0"}));
}

TEST_F(ViewsTest, MomentsLoadTheArraysWhenNeeded) {
    store(std::vector<int>{111, 222, 666});
    g.DrawDigits = {};  // only the arrays' load can bring the digits back
    ASSERT_FALSE(g.ParamArraysLoaded);
    frmGl w;
    w.Form_Load();
    EXPECT_TRUE(g.ParamArraysLoaded);
    const CellGridModel& m = w.model();
    EXPECT_EQ(m.text(0, 2), "第2位");
    EXPECT_EQ(m.text(1, 0), "理想均值");
    EXPECT_EQ(m.text(9, 0), "理想三阶中心矩");
    EXPECT_EQ(m.text(2, 3), "3");
    // Each position holds 1, 2 and 6, with mean 3. The squared deviations 4, 1 and 9 add up to 14;
    // divided by 2 that is 7, whose root is shown to 15 significant digits.
    EXPECT_EQ(m.text(4, 1), "2.64575131106459");
    // The ideal moment is taken about 4.5, the mean of the digits 0 to 9: (-42.875 - 15.625 +
    // 3.375) / 3 = -18.375.
    EXPECT_EQ(m.text(9, 2), "-18.375");
    EXPECT_EQ(m.text(1, 4), "");
}

TEST_F(ViewsTest, TrendViewScaleAndLabels) {
    std::vector<int> digits;
    for (int n = 1; n <= 300; ++n) digits.push_back(n % 2 ? 123 : 135);
    store(digits);
    ParamColumnName = "CnumSj";
    frm3Dtec w;
    w.Form_Activate();
    EXPECT_EQ(w.intScaleTop, 5);
    EXPECT_EQ(w.valueLabel(5)->text(), "5");
    EXPECT_FALSE(w.valueLabel(5)->isHidden());
    EXPECT_TRUE(w.valueLabel(6)->isHidden());
    // The view covers the last 241 draws, 60 to 300, and its 13 issue labels stand 20 draws apart.
    EXPECT_EQ(w.issueLabel(0)->text(), "2004060");
    EXPECT_EQ(w.issueLabel(12)->text(), "2004300");
    EXPECT_EQ(w.picture()->values().size(), 241u);

    ParamColumnName = "ZnumJ";  // 1 + 3 = 4 or 1 + 3 + 5 = 9
    frm3Dtec sums;
    sums.Form_Activate();
    EXPECT_EQ(sums.intMaxnum, 9);
    // The top of the scale lies above the largest value here: 9 gives 10.
    EXPECT_EQ(sums.intScaleTop, 10);
    EXPECT_EQ(sums.valueLabel(10)->text(), "10");
}

TEST_F(ViewsTest, TrendViewOfNothingDrawsNothing) {
    for (const char* column : {"ZnumY", "nosuchcolumn"}) {
        ParamColumnName = column;
        frm3Dtec w;
        w.Form_Activate();
        // Without values the scale still has a top of 5, so the view never has to scale by zero.
        EXPECT_EQ(w.intScaleTop, 5);
        EXPECT_EQ(w.issueLabel(1)->text(), "");
        EXPECT_LE(w.picture()->values().size(), 1u);
    }
}

TEST_F(ViewsTest, DistributionBarsOfTheNamedColumn) {
    store(std::vector<int>{111, 999, 111, 345});
    ParamColumnName = "Sumnum";
    frm3Dtj w;
    w.Form_Activate();
    // The sums are 3, 27, 3 and 12. There is a bar for each value from 3 to 27, which makes 25,
    // including sums that no draw has; the first bar counts the two draws of 111.
    ASSERT_EQ(w.rows().size(), 25u);
    auto* bars = qobject_cast<QBarSeries*>(w.chart()->series().front());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().front()->count(), 25);
    EXPECT_EQ(bars->barSets().front()->at(0), 2);

    EXPECT_EQ(drawnLabels(w, w.chart(), Qt::Vertical), (QStringList{"0", "1", "2"}));

    w.Canshutj("fig4");  // never written: no bars, no message
    EXPECT_TRUE(w.rows().empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(drawnLabels(w, w.chart(), Qt::Vertical), QStringList{"0"});
}

TEST_F(ViewsTest, ParameterListSortsAndCopies) {
    store(std::vector<int>{555, 123, 900, 111});
    FrmJcsarr w;
    w.Form_Load();
    const ParameterListModel& m = w.model();
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole), "开奖期号");
    // The double click sorts by the column of the current cell, so that cell is set first.
    w.grid()->setCurrentIndex(m.index(0, 16));
    w.MSFlexGrid1_DblClick();
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole), "2004004");
    // The order is by number: as text, 15 would come before 3 and 555 would not be last.
    EXPECT_EQ(m.data(m.index(3, 16), Qt::DisplayRole), "15");

    ui.popupAnswers = {"mnuPrint"};
    w.MSFlexGrid1_MouseDown(Qt::RightButton, {});
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const QString path = programPath("Print.xlsx");
    EXPECT_EQ(ui.openedUrls.front().toLocalFile(), path);
    EXPECT_GT(QFile(path).size(), 0);
    EXPECT_TRUE(ui.messages.empty());
    w.MSFlexGrid1_MouseDown(Qt::LeftButton, {});
    EXPECT_EQ(ui.popupsShown.size(), 1);
}

TEST_F(ViewsTest, ParameterCopyThatNoProgramShowsSaysSoAndWhereItWasSaved) {
    const QString noProgram = "您的电脑没有安装Microsoft Excel表格软件，多参数列表无法显示";
    FrmJcsarr w;
    w.Form_Load();
    ui.openUrlAnswers = {false};  // saved, but nothing opens it
    w.mnuPrint_Click();
    const QString path = programPath("Print.xlsx");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ui.lastMessage(), noProgram + "\n列表已保存在：" + QDir::toNativeSeparators(path));
    EXPECT_EQ(ui.messages.back().title, "列表显示错误");

    QFile::remove(path);
    // The saved file has to be removed first, since a folder cannot be made under a name already
    // taken by a file.
    QDir(programDir()).mkpath("Print.xlsx");  // a folder in the way of the file
    // The first copy left its address in this list; clearing it lets the last check speak for the
    // second copy alone.
    ui.openedUrls.clear();
    w.mnuPrint_Click();
    EXPECT_EQ(ui.lastMessage(), noProgram);  // nothing saved, so no place to name
    EXPECT_EQ(ui.messages.back().title, "列表显示错误");
    EXPECT_TRUE(ui.openedUrls.empty());
}

TEST_F(ViewsTest, DigitPiesOfTheHistory) {
    store(std::vector<int>{354, 384});
    FrmCir pies;
    pies.Form_Load();
    ASSERT_EQ(pies.chart()->series().size(), 3);
    for (int p = 0; p < 3; ++p) {
        auto* pie = qobject_cast<QPieSeries*>(pies.chart()->series()[p]);
        ASSERT_EQ(pie->count(), 10);
        // Each draw adds one digit to each position's pie, so the slices add up to the number of
        // draws.
        EXPECT_EQ(pie->sum(), 2);
    }
    auto* middle = qobject_cast<QPieSeries*>(pies.chart()->series()[1]);
    // Slices are indexed by digit: the middle digits of 354 and 384 are 5 and 8, and both draws
    // begin with 3.
    EXPECT_EQ(middle->slices()[5]->value(), 1);
    EXPECT_EQ(middle->slices()[8]->value(), 1);
    EXPECT_EQ(qobject_cast<QPieSeries*>(pies.chart()->series()[0])->slices()[3]->value(), 2);
}

}  // namespace
