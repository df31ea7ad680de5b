// Each role's load, the one-time initialisation, the places for later panels and the
// modal opening.
#include "workbench/workbench_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include "workbench/combination_model.h"
#include "workbench/combination_table.h"
#include "workbench/workbench_open.h"
#include "workbench_fixture.h"

namespace {

QStringList titles(const GAgan& window) {
    QStringList result;
    const CombinationModel& model = window.gridModel();
    for (int c = 0; c < model.columnCount(); ++c)
        result << model.headerData(c, Qt::Horizontal).toString();
    return result;
}

// The caption written by a load. It differs from the one after a refresh by its leading title and
// the hint about the double click.
QString loadCaption(int n) {
    return QString("复选组合情况排列总表（双击任意注可删除）   合计：%1注（每页至多显示10000注）：")
        .arg(n);
}

using WorkbenchLoad = WorkbenchTest;

TEST_F(WorkbenchLoad, EachRoleShowsItsTableTitlesAndTotal) {
    pickAll();
    buildCombinationTable(db(), currentPicks());
    // These ten rows are put out to show that the GAgan case builds the table anew and brings them
    // back in.
    filterOut("zuhe", range(1, 10));
    fillTable("zuheRead", 40);
    filterOut("zuheRead", {2});
    fillTable("zuheMoban", 5);
    struct Case {
        WorkbenchRole role;
        int rows;
        QStringList titles;
        QString admb;
    };
    const QStringList resumed = {"号码索引", "第一位", "第二位", "第三位"};
    // The order matters: GAganMB shows the table as it stands, and finds 1000 rows because GAgan
    // rebuilt it just before. Run first, it would find 990. GAganRead has 40 rows less one
    // filtered out.
    const std::vector<Case> cases = {
        // GAgan builds anew: every one of the 1000 rows is in again.
        {WorkbenchRole::GAgan, 1000, {"号码索引", "1位", "2位", "3位"}, "添加到组号模板(&A)"},
        {WorkbenchRole::GAganMB, 1000, resumed, "添加到组号模板(&A)"},
        {WorkbenchRole::GAganRead, 39, resumed, "添加到组号模板(&A)"},
        {WorkbenchRole::GAganZhMb, 5, resumed, "清空组号模板(&A)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(roleInfo(c.role).windowName.toStdString());
        std::unique_ptr<GAgan> window = loadWorkbench(c.role);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->objectName(), roleInfo(c.role).windowName);
        EXPECT_EQ(window->windowTitle(), loadCaption(c.rows));
        EXPECT_EQ(window->gridModel().rowCount(), c.rows);
        EXPECT_EQ(titles(*window), c.titles);
        EXPECT_EQ(window->findChild<QPushButton*>("cmdAdmb")->text(), c.admb);
        // Each load must also leave a number list that matches the grid, since printing works from
        // the list.
        EXPECT_EQ(int(readNumberList(db()).size()), c.rows);
        auto* grid = window->findChild<QTableView*>("MSFlexGrid1");
        // Widths are given in twips at 15 to the pixel and cut to whole pixels: 800 / 15 is 53.3
        // and 500 / 15 is 33.3.
        EXPECT_EQ(grid->columnWidth(0), 53);  // 800 twips
        EXPECT_EQ(grid->columnWidth(1), 33);  // 500 twips
        window->Form_Unload();
    }
}

TEST_F(WorkbenchLoad, GAganMBAfterGAganShowsTheRowsLeftIn) {
    // Three, two and one digits give 3 * 2 * 1 = 6 combinations, numbered 1 to 6. With 1 and 6 put
    // out, four remain and the first shown is 2.
    pick({1, 2, 3}, {4, 5}, {6});
    loadWorkbench(WorkbenchRole::GAgan)->Form_Unload();
    filterOut("zuhe", {1, 6});
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganMB);
    EXPECT_EQ(window->windowTitle(), loadCaption(4));
    EXPECT_EQ(window->gridModel().idxAt(0), 2);
    filterOut("zuhe", range(1, 6));
    // With no row left in, the load still succeeds and counts 0.
    EXPECT_EQ(loadWorkbench(WorkbenchRole::GAganMB)->windowTitle(), loadCaption(0));
}

TEST_F(WorkbenchLoad, AMissingTableOpensEmptyUnderTheDesignedCaption) {
    db().exec("DROP TABLE zuheRead");
    // A missing combination table is no error for the user: the window opens without a message and
    // keeps the caption it was designed with.
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganRead);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), kWorkbenchDesignCaption);
    EXPECT_EQ(window->gridModel().rowCount(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WorkbenchLoad, AMissingTemplateTableEndsTheProgram) {
    for (const char* table : {"moban", "canshu"}) {
        SCOPED_TRACE(table);
        // Each pass needs a fresh start. The role states are reset so that the initialisation runs
        // again, and the database is released, deleted and reopened so that the table dropped in
        // the first pass is back for the second.
        resetWorkbenchRoleStates();
        g.dbFilnum.reset();
        QFile::remove(programPath("tester/filnum.mdb"));
        openUserDatabase();
        db().exec(QString("DROP TABLE [%1]").arg(table));
        // Drops whatever the preparation reported, so that the count below covers the load alone.
        ui.messages.clear();
        EXPECT_FALSE(loadWorkbench(WorkbenchRole::GAganMB));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "数据库读写错误,程序即将退出!");
        EXPECT_EQ(ui.messages[0].title, "数据库错误");
    }
}

TEST_F(WorkbenchLoad, AUserWithoutAFilterDatabaseGetsTheTemplate) {
    g.dbFilnum.reset();
    QFile::remove(programPath("tester/filnum.mdb"));
    EXPECT_TRUE(loadWorkbench(WorkbenchRole::GAganZhMb));
    EXPECT_TRUE(QFile::exists(programPath("tester/filnum.mdb")));
    EXPECT_TRUE(g.dbFilnum);
}

// Records what the window asks of a panel, in order.
struct RecordingPanel : WorkbenchPanel {
    // Keeps a reference, so the log must outlive the panel. In the test below it is declared
    // before the windows that own the panels.
    explicit RecordingPanel(QStringList& log) : log(log) {}
    void loadBeforeTable() override { log << "before"; }
    void loadAfterList() override { log << "after"; }
    void firstOpening() override { log << "first"; }
    void closing() override { log << "closing"; }
    QStringList& log;
};

TEST_F(WorkbenchLoad, PanelsAreBuiltIntoTheirPlaceAtEveryOpening) {
    QStringList log;
    QString placeName;
    QRect placed;
    // The factory runs at each opening and hands the new panel over to the window. It refers to
    // locals of this test, so it must not run after the test ends.
    registerWorkbenchPanel(WorkbenchPlace::ConditionArea, [&](GAgan& window, QWidget& place) {
        placeName = place.objectName();
        auto* frame = new QWidget(&place);
        // The numbers are twips: 9000, 2000 and 8415 divided by 15 give the 600, 133 and 561
        // pixels checked below.
        window.placeControl(*frame, {9000, 0, 2000, 8415});
        placed = QRect(frame->mapTo(&window, QPoint(0, 0)), frame->size());
        log << "built";
        return std::make_unique<RecordingPanel>(log);
    });
    for (int opening = 0; opening < 2; ++opening) {
        std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganMB);
        EXPECT_TRUE(window->panel<RecordingPanel>());
        window->Form_Unload();
    }
    // "first" appears in the first opening and not in the second, although the second has a new
    // window and a new panel: what marks a role as opened before is kept outside both.
    EXPECT_EQ(log, QStringList({"built", "before", "after", "first", "closing", "built", "before",
                                "after", "closing"}));
    EXPECT_EQ(placeName, "ConditionArea");
    EXPECT_EQ(placed, QRect(600, 0, 133, 561));
}

TEST_F(WorkbenchLoad, RoleStateOutlivesAnOpeningButSortedDigitsAreForgotten) {
    {
        // The block destroys the window before the state is read again, so what is found
        // afterwards cannot come from the window.
        std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganRead);
        window->state().PendingStepKind = 7;
        window->state().SortedDigitsReady = true;
        window->Form_Unload();
        // Unloading also discards the number list.
        EXPECT_FALSE(numberList());
    }
    EXPECT_EQ(workbenchRoleState(WorkbenchRole::GAganRead).PendingStepKind, 7);
    EXPECT_FALSE(workbenchRoleState(WorkbenchRole::GAganRead).SortedDigitsReady);
    // Each role has a state of its own: the 7 set for GAganRead must not appear in GAgan.
    EXPECT_EQ(workbenchRoleState(WorkbenchRole::GAgan).PendingStepKind, 0);
}

TEST_F(WorkbenchLoad, OpeningGAganShowsProgressThenTheModalWindow) {
    pickAll();
    QStringList seen;
    // Called where the modal window would wait for the user, so it sees the screen as the user
    // would at that moment.
    ui.onModal = [&](QDialog& window) {
        seen << window.objectName() << window.windowTitle();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "Dialog" && top->isVisible()) seen << "progress still shown";
        return 0;
    };
    openWorkbench(WorkbenchRole::GAgan);
    // Exactly two entries: a progress window still visible would have added a third.
    EXPECT_EQ(seen, QStringList({"GAgan", loadCaption(1000)}));
    EXPECT_FALSE(numberList());
}

}  // namespace
