// The window's handlers driven as a user does: filter-state buttons by mouse, grid clicks,
// paging, the reasons view, the template button and the print button.
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "workbench/combination_model.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"
#include "workbench_fixture.h"

namespace {

// The short caption the tests expect after a refresh, with n as the total: 3 gives
// "合计：3注（每页至多显示10000注）：". A row click writes a longer one, so the caption also tells which path
// ran.
QString refreshCaption(int n) { return QString("合计：%1注（每页至多显示10000注）：").arg(n); }

class Handlers : public WorkbenchTest {
  protected:
    // Fills zuhe with index values 1 to 20, all in, so range(1, 20) in the tests below means that
    // nothing is filtered out.
    void SetUp() override {
        WorkbenchTest::SetUp();
        fillTable("zuhe", 20);
    }

    // Waits until the window is exposed, because the tests need real geometry and a window handle
    // for their mouse events. The caller owns the window. A timeout is recorded with EXPECT, since
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<GAgan> open(WorkbenchRole role = WorkbenchRole::GAganMB) {
        std::unique_ptr<GAgan> window = loadWorkbench(role);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // Finds a control by object name and class; a wrong T gives null just as a wrong name does.
    // The failure prints the name but does not stop the test. The pointer stays owned by the
    // window.
    template <typename T = QWidget>
    static T* child(GAgan& window, const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Takes a model row counted from 0, so row 2 is the combination with index value 3. The point
    // is in the coordinates of the grid's viewport: send the click there, or map the point first.
    static QPoint cellCentre(GAgan& window, int row) {
        auto* grid = child<QTableView>(window, "MSFlexGrid1");
        return grid->visualRect(grid->model()->index(row, 1)).center();
    }

    // Reads the captions from the model rather than from the header view, so they are checked
    // whether or not a column is scrolled into sight.
    static QStringList titles(GAgan& window) {
        QStringList result;
        for (int c = 0; c < window.gridModel().columnCount(); ++c)
            result << window.gridModel().headerData(c, Qt::Horizontal).toString();
        return result;
    }
};

TEST_F(Handlers, FilterButtonsActOnTheirMouseButtons) {
    std::unique_ptr<GAgan> window = open();
    auto* invertAllButton = child<QPushButton>(*window, "Command2");
    auto* invertLastButton = child<QPushButton>(*window, "Command3");
    filterOut("zuhe", {1, 2, 3});

    // Keys and the access key do nothing on the inversions.
    invertAllButton->click();
    QTest::keyClick(invertAllButton, Qt::Key_Space);
    EXPECT_EQ(rowsIn("zuhe"), range(4, 20));

    // The right button offers the template menu and inverts nothing.
    QTest::mouseClick(invertAllButton, Qt::RightButton);
    QTest::mouseClick(invertLastButton, Qt::RightButton);
    EXPECT_EQ(ui.popupsShown, QStringList({"mnuAdm", "mnuAdm"}));
    // Read after both right clicks, so this is the state that the second one left behind.
    EXPECT_EQ(window->state().PendingStepKind, 1);
    EXPECT_FALSE(window->mnuAdf().isEnabled());
    EXPECT_EQ(rowsIn("zuhe"), range(4, 20));

    // Rows 4 to 20 are in before this click, so the inversion must leave exactly 1 to 3. The
    // middle button triggers it, unlike the right one above.
    QTest::mouseClick(invertLastButton, Qt::MiddleButton);
    EXPECT_EQ(rowsIn("zuhe"), range(1, 3));
    EXPECT_EQ(window->windowTitle(), refreshCaption(3));
    EXPECT_EQ(window->gridModel().columnCount(), 4);

    QTest::mouseClick(invertAllButton, Qt::LeftButton);
    EXPECT_EQ(rowsIn("zuhe"), range(4, 20));
    // Before the last inversion rows 1 to 3 were in, yet the return is expected to bring in all
    // twenty, not just those three.
    QTest::mouseClick(child<QPushButton>(*window, "cmdRetn"), Qt::LeftButton);
    EXPECT_EQ(rowsIn("zuhe"), range(1, 20));
    // Puts one row out again so that Command1 has something to restore. Unlike the two inversions,
    // this button must also answer to the space key.
    filterOut("zuhe", {5});
    QTest::keyClick(child<QPushButton>(*window, "Command1"), Qt::Key_Space);
    EXPECT_EQ(rowsIn("zuhe"), range(1, 20));
    EXPECT_EQ(window->windowTitle(), refreshCaption(20));
}

TEST_F(Handlers, AFailedActionSaysSoAndChangesNothing) {
    std::unique_ptr<GAgan> window = open();
    filterOut("zuhe", {1});
    // The trigger makes any UPDATE that sets Fliter fail at its first row. ABORT takes back that
    // one statement and leaves earlier ones of the same transaction standing.
    db().exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF Fliter ON zuhe BEGIN SELECT RAISE(ABORT, 'no'); "
        "END");
    const QString caption = window->windowTitle();
    QTest::mouseClick(child<QPushButton>(*window, "Command2"), Qt::LeftButton);
    // ASSERT rather than EXPECT, because the next line indexes the first message and must not run
    // on an empty list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "数据库错误");
    EXPECT_EQ(rowsIn("zuhe"), range(2, 20));
    // A preunslt value written by a statement before the refused one would show up here, so this
    // checks that the action is undone as a whole.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuhe WHERE preunslt <> 0").toInt(), 0);
    EXPECT_EQ(window->windowTitle(), caption);
}

TEST_F(Handlers, AGridClickDeletesOrRestoresTheRowOnce) {
    std::unique_ptr<GAgan> window = open();
    auto* viewport = child<QTableView>(*window, "MSFlexGrid1")->viewport();
    const QString deletedCaption =
        "复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：19注";

    // Through the window system, as a real double click arrives: press, release, press,
    // double click, release.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       viewport->mapTo(window.get(), cellCentre(*window, 2)));
    std::set<int> allButThree = range(1, 20);
    allButThree.erase(3);
    EXPECT_EQ(rowsIn("zuhe"), allButThree);
    EXPECT_EQ(reason("zuhe", 3), "手工删除");
    // isGreyed takes the grid row, not the index value: row 2 shows combination 3.
    EXPECT_TRUE(window->gridModel().isGreyed(2));
    EXPECT_EQ(window->gridModel()
                  .data(window->gridModel().index(2, 0), Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(178, 178, 178));
    EXPECT_EQ(window->windowTitle(), deletedCaption);
    EXPECT_EQ(window->gridModel().rowCount(), 20);  // the row stays on screen
    // The number list must follow the deletion too: 20 rows less one.
    EXPECT_EQ(int(readNumberList(db()).size()), 19);

    // Here the event goes straight to the viewport, so the point needs no mapping. A click on a
    // greyed row brings it back.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(*window, 2));
    EXPECT_EQ(rowsIn("zuhe"), range(1, 20));
    EXPECT_FALSE(window->gridModel().isGreyed(2));

    // The title row: no combination changes, the undo copy is made, the caption rewritten.
    filterOut("zuhe", {7});
    auto* header = child<QTableView>(*window, "MSFlexGrid1")->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    // The same text as after the deletion of row 3, since one row of twenty is out again.
    EXPECT_EQ(window->windowTitle(), deletedCaption);
    QTest::mouseClick(child<QPushButton>(*window, "cmdRetn"), Qt::LeftButton);
    EXPECT_EQ(rowsIn("zuhe").count(7), 0u);
}

TEST_F(Handlers, PagingShowsTheRowsInOfOneBlockOfIndexValues) {
    db().exec("DELETE FROM zuheRead");
    // The values sit on the block borders. Page n covers (n - 1) * 10000 + 1 to n * 10000, so
    // 10000 belongs to page 1 and 10001 to page 2, however few rows a block holds.
    for (int idx : {5, 9999, 10000, 10001, 20000, 20001, 30000})
        db().exec("INSERT INTO zuheRead(idx, fig1, fig2, fig3) VALUES(?, 1, 2, 3)", {idx});
    // 9999 lies inside page 1 but is filtered out, so page 1 must show 5 and 10000 without it.
    filterOut("zuheRead", {9999});
    std::unique_ptr<GAgan> window = open(WorkbenchRole::GAganRead);
    const QString caption = window->windowTitle();
    auto* page = child<QLineEdit>(*window, "Text1");
    auto* button = child<QPushButton>(*window, "Command111");
    EXPECT_EQ(page->text(), "1");
    struct Case {
        QString text;
        std::vector<int> shown;
    };
    // 214748 * 10000 is 2147480000, which still fits a signed 32-bit integer; 214749 * 10000 is
    // 2147490000, which does not. Both must give an empty grid. The cases share one window, so the
    // empty text depends on the case before it.
    const std::vector<Case> cases = {
        {"1", {5, 10000}},
        {"2", {10001, 20000}},
        {"3", {20001, 30000}},
        {"4", {}},
        {"0", {}},
        {"214748", {}},
        {"", {}},  // unchanged from the page before
        {"214749", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        page->setText(c.text);
        QTest::mouseClick(button, Qt::LeftButton);
        std::vector<int> shown;
        for (int r = 0; r < window->gridModel().rowCount(); ++r)
            shown.push_back(*window->gridModel().idxAt(r));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(window->windowTitle(), caption);
    }
    EXPECT_EQ(titles(*window), QStringList({"号码索引", "1位", "2位", "3位"}));
    // Shows the rows of all blocks together: seven inserted less the one filtered out.
    window->xianshijb();
    EXPECT_EQ(window->gridModel().rowCount(), 6);
}

TEST_F(Handlers, PageBoxTakesDigitsAndBackspaceOnly) {
    std::unique_ptr<GAgan> window = open();
    auto* page = child<QLineEdit>(*window, "Text1");
    page->setFocus();
    QTest::keyClicks(page, "2a-. ");
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(page->text(), "12");
    // The box starts with "1" and accepts the "2". The letter, the minus, the point, the space and
    // the Return key are refused with one beep each, which makes five.
    EXPECT_EQ(ui.beeps, 5);
    QTest::keyClick(page, Qt::Key_Backspace);
    EXPECT_EQ(page->text(), "1");
}

TEST_F(Handlers, ReasonsViewListsEveryRowAndKeepsTheListForPrinting) {
    filterOut("zuhe", {2, 3}, "和值");
    std::unique_ptr<GAgan> window = open();
    const QString caption = window->windowTitle();
    auto* reasons = child<QPushButton>(*window, "optZzuhe(1)");
    QTest::mouseClick(reasons, Qt::LeftButton);
    EXPECT_EQ(window->gridModel().rowCount(), 20);
    EXPECT_EQ(titles(*window), QStringList({"号码索引", "1位", "2位", "3位", "4位", "过滤缘故"}));
    // Row 1 holds index value 2, one of the two rows put out with this reason.
    EXPECT_EQ(window->gridModel().index(1, 5).data().toString(), "和值");
    EXPECT_EQ(child<QTableView>(*window, "MSFlexGrid1")->columnWidth(5), 853);
    EXPECT_EQ(window->windowTitle(), caption);
    // The grid shows all 20 rows, but the list keeps the 18 that are in, and the list is what the
    // print button hands over.
    EXPECT_EQ(int(readNumberList(db()).size()), 18);

    // Leaving the reasons button selects "过滤剩余" again; the grid stays until a refresh.
    child<QLineEdit>(*window, "Text1")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(child<QRadioButton>(*window, "optZzuhe(0)")->isChecked());
    EXPECT_EQ(window->gridModel().rowCount(), 20);

    // A refresh with the parameter leaves column 4 under its field name for the caller.
    window->xianshi();
    EXPECT_EQ(titles(*window), QStringList({"号码索引", "1位", "2位", "3位", "canshu"}));
    window->setGridTitle(4, "和值");
    EXPECT_EQ(titles(*window).at(4), "和值");
}

TEST_F(Handlers, TemplateButtonAddsOrClearsAfterConfirmation) {
    // Leaves rows 1 to 10 in, which is why ten rows reach the template below.
    filterOut("zuhe", range(11, 20));
    std::unique_ptr<GAgan> window = open();
    const QString caption = window->windowTitle();
    auto* add = child<QPushButton>(*window, "cmdAdmb");
    // The answer must be in place before the click, because the question is asked while the click
    // is being handled.
    ui.messageAnswers = {MsgResult::Cancel};
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuheMoban").toInt(), 0);
    ui.messageAnswers = {MsgResult::Ok};
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM zuheMoban").toInt(), 10);
    EXPECT_EQ(ui.messages.back().title, "添加组号模板");
    EXPECT_EQ(ui.messages.back().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(window->windowTitle(), caption);
    window->Form_Unload();

    // In this role the same button empties the template instead of adding to it.
    std::unique_ptr<GAgan> templ = open(WorkbenchRole::GAganZhMb);
    EXPECT_EQ(templ->gridModel().rowCount(), 10);
    ui.messageAnswers = {MsgResult::Ok};
    QTest::mouseClick(child<QPushButton>(*templ, "cmdAdmb"), Qt::LeftButton);
    EXPECT_EQ(ui.messages.back().title, "清空组号模板");
    EXPECT_EQ(templ->windowTitle(), refreshCaption(0));
    EXPECT_EQ(templ->gridModel().rowCount(), 0);
    // Clearing must leave a table with the same columns as zuhe, so that combinations can be added
    // again.
    EXPECT_EQ(db().columns("zuheMoban"), db().columns("zuhe"));
}

TEST_F(Handlers, PrintButtonHandsTheListToThePrinter) {
    g.PrintPerLine = 6;
    int16_t perLine = 0;
    size_t printed = 0;
    // Stands in for the printer. The list is read inside the call, which proves that it is
    // complete at the moment of printing. Both results start at 0, so a call that never comes
    // fails the checks. The lambda refers to locals and must not be called after this test.
    workbenchMethods().PrintNumList = [&](int16_t n) {
        perLine = n;
        printed = readNumberList(db()).size();
    };
    filterOut("zuhe", {1});
    std::unique_ptr<GAgan> window = open();
    QTest::mouseClick(child<QPushButton>(*window, "CmdPrint"), Qt::LeftButton);
    EXPECT_EQ(perLine, 6);
    EXPECT_EQ(printed, 19u);
}

}  // namespace
