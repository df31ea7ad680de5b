// The main window's load: empty and real histories, the failure zones and guards, fitting
// to the work area, and the menus.
#include "app/main_window/frmmain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "app/main_window/frmmain_bars.h"
#include "app/main_window/frmmain_grid.h"
#include "app/main_window/frmmain_load.h"
#include "app/main_window/frmmain_panel.h"
#include "app/main_window/wiring.h"
#include "app/main_window_launcher.h"
#include "common/numbers.h"
#include "common/product.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "storage/file_hooks.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/history_fixture.h"
#include "support/main_window_fixture.h"

namespace {

// Fixture for the load tests. Building the window runs the whole load, so a test first prepares
// the history, settings, work area or fault hook, then calls open(), and checks the controls and
// the shared state g straight afterwards.
class FrmmainLoadTest : public MainWindowTest {
  protected:
    // The designed work area gives scale factors of 1, so sizes stay as designed unless a test
    // sets another area before open().
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        setWorkAreaOverride(kDesignWorkArea);
    }

    // The fixture keeps ownership, and the reference holds only until window is reset or replaced.
    // A second call builds the new window before the old one is destroyed.
    Frmmain& open() {
        window = std::make_unique<Frmmain>();
        return *window;
    }
    void storeFixture(int draws) {
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), draws));
    }
    // Changes the user's history database directly, to plant states that the fixture draws do not
    // have. It must run before open() for the load to see the change.
    void exec(const QString& sql) { Database::open(user.historyPath())->exec(sql); }

    bool historyControlsEnabled() const {
        return find<QPushButton>("CmdHtyals")->isEnabled() && find<QAction>("mnuSy")->isEnabled() &&
               find<QPushButton>("CmdDellst")->isEnabled() &&
               find<QAction>("mnuDelast")->isEnabled();
    }
    // Written out in full because negating historyControlsEnabled() would already be true with
    // just one of the four controls disabled.
    bool historyControlsDisabled() const {
        return !find<QPushButton>("CmdHtyals")->isEnabled() &&
               !find<QAction>("mnuSy")->isEnabled() &&
               !find<QPushButton>("CmdDellst")->isEnabled() &&
               !find<QAction>("mnuDelast")->isEnabled();
    }
};

TEST_F(FrmmainLoadTest, EmptyHistory) {
    // Stored before the window is built, because the load itself reads it into PrintPerLine.
    settings().set(QStringLiteral("FDL") + g.CurrentUser, "setup", "dayin", "8");
    Frmmain& w = open();
    ASSERT_FALSE(w.mustEnd());
    EXPECT_EQ(g.DrawCount, 0);
    // With no draws the prompt asks for issue 1; with a history it asks for the last issue plus
    // one.
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右边输入1 期历史号码:"));
    EXPECT_TRUE(historyControlsDisabled());
    for (const auto& digit : g.CurrentOmission)
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(digit[p], 1);
    // The grid counts its heading as a row, so no draws give 1 row and 120 draws give 121.
    EXPECT_EQ(w.gridModel().gridRows(), 1);
    EXPECT_EQ(text("Label2(7)"), "0");  // whatever Gailv stores
    EXPECT_FALSE(find<QPushButton>("CmdSupLst")->isEnabled());
    EXPECT_FALSE(find<QAction>("mnuSuplst")->isEnabled());
    EXPECT_EQ(text("Label200(1)"), "");
    EXPECT_EQ(g.PrintPerLine, 8);
    EXPECT_EQ(w.helpFile(), programPath(kHelpFile));
    EXPECT_EQ(mainWindow(), &w);
}

TEST_F(FrmmainLoadTest, HistoryFillsGridPromptAndPercentages) {
    storeFixture(120);
    // The labels show what Gailv stores, not counts recomputed by the load.
    exec("UPDATE Gailv SET Gailv2 = 100.0 / 3 WHERE rowid = 4");
    Frmmain& w = open();
    ASSERT_EQ(g.DrawCount, 120);
    EXPECT_TRUE(historyControlsEnabled());
    const HistoryGridModel& grid = w.gridModel();
    ASSERT_EQ(grid.gridRows(), 121);
    // value() counts the heading as row 0, so draw 1 is row 1. The Qt index used below starts at
    // the first draw, so index row 11 is draw 12 and the last of 120 draws is index row 119.
    EXPECT_EQ(grid.value(1, 1), 2004001);
    EXPECT_EQ(grid.value(1, 2), 4);
    EXPECT_EQ(grid.value(2, 1), 2004002);
    EXPECT_EQ(grid.index(11, 0).data().toString(), QStringLiteral("12期"));
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "录入期数");
    EXPECT_EQ(grid.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "第3位");
    const int lastIssue = grid.value(120, 1);
    EXPECT_EQ(text("Label12(1)"), QStringLiteral("在右边输入%1 期历史号码:").arg(lastIssue + 1));
    // Row 4 of Gailv feeds the label with index 3, as the digits start at 0. A third of 100 is
    // shown with fifteen significant digits, two before the point and thirteen after it.
    EXPECT_EQ(text("Label2(3)"), "33.3333333333333");
    EXPECT_EQ(text("Label1(0)"), generalNumber(g.DigitHitPercent[1][0]));
    // Hit counts come from the draws themselves.
    int total = 0;
    for (int d = 0; d <= 9; ++d) total += g.DigitHitCount[1][d];
    // Each draw has exactly one digit in position 1, so the ten counts must add up to the number
    // of draws.
    EXPECT_EQ(total, 120);

    QTableView* view = w.historyGrid();
    // The load leaves the last draw current and scrolled into view, so the player sees the newest
    // entry first.
    EXPECT_EQ(view->currentIndex().row(), 119);
    EXPECT_EQ(view->currentIndex().column(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    EXPECT_EQ(view->horizontalHeader()->sectionSize(2), twipsToPixels(500));
}

TEST_F(FrmmainLoadTest, DrawsLoadInIdxOrderAndStopAt4096) {
    // Fills the history exactly to its limit, so that the row inserted next is the 4097th and has
    // to be left out.
    storeFixture(4096);
    exec("INSERT INTO fig (Idx, fig0, fig1, fig2, fig3) VALUES (4097, 1, 1, 2, 3)");
    // A later issue stored at a lower Idx keeps its Idx place.
    exec("UPDATE fig SET fig0 = 2999999 WHERE Idx = 2");
    Frmmain& w = open();
    EXPECT_EQ(g.DrawCount, 4096);
    EXPECT_EQ(w.gridModel().gridRows(), 4097);
    // Sorted by issue number, 2999999 would come last; finding it in row 2 shows that Idx alone
    // sets the order.
    EXPECT_EQ(w.gridModel().value(2, 1), 2999999);
    EXPECT_EQ(g.DrawDigits[4096][0], w.gridModel().value(4096, 1));
}

TEST_F(FrmmainLoadTest, FailuresAfterTheDrawsClearTheView) {
    // Each statement breaks one thing the load needs: a digit above 9, a digit below 0, a missing
    // tenth row in Gailv, and a percentage that is null.
    const char* damages[] = {
        "UPDATE fig SET fig2 = 12 WHERE Idx = 3",
        "UPDATE fig SET fig3 = -1 WHERE Idx = 20",
        "DELETE FROM Gailv WHERE rowid = 10",
        "UPDATE Gailv SET Gailv1 = NULL WHERE rowid = 2",
    };
    for (const char* damage : damages) {
        SCOPED_TRACE(damage);
        storeFixture(30);
        exec(damage);
        Frmmain& w = open();
        ASSERT_FALSE(w.mustEnd());
        // The draws had been read by then, yet only the heading row may remain: a failed load
        // shows no partial history.
        EXPECT_EQ(w.gridModel().gridRows(), 1);
        for (int p = 1; p <= 3; ++p)
            for (int d = 0; d <= 9; ++d) {
                EXPECT_EQ(w.panel().percentLabel(p, d)->text(), "");
                EXPECT_TRUE(barBlank(p, d));
            }
        EXPECT_EQ(w.helpFile(), "");  // the load stopped before the help file
        // The prompt comes before the failure zone.
        EXPECT_TRUE(text("Label12(1)").startsWith(QStringLiteral("在右边输入")));
        // The window goes first, so that it is not alive while its tables are emptied and is not
        // destroyed after the next one has loaded. Gailv is made anew because two of the damages
        // change its rows, and each pass must start from an undamaged, empty history.
        window.reset();
        exec("DELETE FROM fig");
        exec("DELETE FROM Ylqs");
        exec("DROP TABLE Gailv");
        exec(
            "CREATE TABLE Gailv (Number1 INTEGER, Number2 INTEGER, Number3 INTEGER, "
            "Gailv1 REAL, Gailv2 REAL, Gailv3 REAL)");
    }
}

// With a work area of no size there are no scale factors to compute, and the load stops earlier
// than in the failures above: even the prompt stays empty, and no message is shown.
TEST_F(FrmmainLoadTest, AWindowWithoutSizeEndsTheLoadSilently) {
    storeFixture(30);
    setWorkAreaOverride(QRect(0, 0, 0, 0));
    Frmmain& w = open();
    ASSERT_FALSE(w.mustEnd());
    EXPECT_EQ(text("Label12(1)"), "");
    EXPECT_EQ(w.gridModel().gridRows(), 1);
    EXPECT_EQ(w.panel().percentLabel(1, 0)->text(), "");
    EXPECT_EQ(w.helpFile(), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmmainLoadTest, ClosingTheWindowEndsTheProgram) {
    Frmmain& w = open();
    w.show();
    QWidget other;  // another window open keeps the program going, unless the close ends it
    other.show();
    // Queued so that the close happens inside exec(); an exit requested before the event loop runs
    // would have no effect.
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    // Only if closing did not end it, and never after this test: a stray exit would end
    // whatever event loop a later test of the program runs.
    QTimer::singleShot(5000, &other, [] { QCoreApplication::exit(2); });
    // 0 means the close ended the loop, 2 that the five-second fallback did. The fallback is tied
    // to the other window, so it is dropped when that window is destroyed at the end of the test.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(FrmmainLoadTest, UnusableDatabasesEndBeforeTheLoad) {
    {
        // The inner block releases this handle before the main window opens the same database.
        DbPtr saved = Database::open(user.folder() + "/numsave.mdb");
        saved->exec("DROP TABLE SAVE");
    }
    // Damaged, and its folder takes no change: nothing can replace it.
    setSaveFaultHook([](const QString&, SaveStep step) { return step == SaveStep::Rename; });
    Frmmain& w = open();
    // Cleared before the first assertion, since a fatal one would leave the test with the hook
    // still set for later saves.
    setSaveFaultHook(nullptr);
    EXPECT_TRUE(w.mustEnd());
    EXPECT_EQ(text("Label12(1)"), "");
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().title, QStringLiteral("数据库错误"));
}

TEST_F(FrmmainLoadTest, TheEnterCommandShowsTheMainWindow) {
    wireApplication();
    launchMainWindow();
    // mainWindow() may be null if the launch failed; the cast then gives null too, and the
    // assertion reports it instead of a crash.
    auto* shown = qobject_cast<Frmmain*>(mainWindow() ? mainWindow()->widget() : nullptr);
    ASSERT_NE(shown, nullptr);
    // The fixture takes over the launched window, so it is destroyed with the test like one made
    // by open().
    window.reset(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), kProductName);
}

TEST_F(FrmmainLoadTest, WorkFactors) {
    // A zero width or height in the second size gives no factors at all, so the caller must check
    // the result before using it.
    EXPECT_FALSE(workFactors(QSize(1024, 768), QSize(0, 592)));
    EXPECT_FALSE(workFactors(QSize(1024, 768), QSize(800, 0)));
    const std::optional<WorkFactors> same = workFactors(QSize(800, 592), QSize(800, 592));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->x, 1.0f);
    EXPECT_EQ(same->y, 1.0f);
}

// The reference case for scaling: the designed area equals the window's own 800 by 592, so both
// factors are 1 and controls sit at their designed twips.
TEST_F(FrmmainLoadTest, DesignedWorkAreaMovesNothing) {
    Frmmain& w = open();
    EXPECT_EQ(w.WorkScaleX, 1.0f);
    EXPECT_EQ(w.WorkScaleY, 1.0f);
    // Twips 120, 720, 1125, 615 at 15 twips a pixel.
    EXPECT_EQ(find<QPushButton>("CmdSupLst")->geometry(), QRect(8, 48, 75, 41));
    EXPECT_EQ(find<QTableView>("MSFlexGrid1")->geometry(), QRect(408, 0, 377, 537));
    EXPECT_EQ(w.size(), QSize(800, 592));
}

TEST_F(FrmmainLoadTest, ScalingFitsTheWorkAreaAndASecondLoadKeepsItInPlace) {
    setWorkAreaOverride(QRect(0, 0, 1600, 888));
    Frmmain& w = open();
    // 1600 / 800 is 2 and 888 / 592 is 1.5. The two factors differ on purpose, so that swapping
    // them would show.
    EXPECT_FLOAT_EQ(w.WorkScaleX, 2.0f);
    EXPECT_FLOAT_EQ(w.WorkScaleY, 1.5f);
    EXPECT_EQ(w.frameGeometry().size(), QSize(1600, 888));
    QPushButton* supLst = find<QPushButton>("CmdSupLst");
    // The edges are scaled and then rounded, and the size is what lies between them: the top is
    // 1080 / 15 = 72, the bottom 2002.5 / 15 = 133.5, rounded to 134, which leaves a height of 62.
    EXPECT_EQ(supLst->geometry(), QRect(16, 72, 150, 62));  // edges 1080 and 2002.5 twips
    // Fonts follow the horizontal factor alone; picture boxes keep their font.
    EXPECT_DOUBLE_EQ(supLst->font().pointSizeF(), 18.0);
    QWidget* invert = find<QWidget>("Command11(10)");
    EXPECT_DOUBLE_EQ(invert->font().pointSizeF(), 15.0);
    DigitBar* bar = w.panel().bar(2, 9);
    const QRect barRect = bar->geometry();
    // 2950 twips times 1.5 is 4425, or 295 pixels. The width, 320 twips, is not a whole number of
    // pixels, so it may differ by one depending on where its edges round.
    EXPECT_EQ(barRect.height(), twipsToPixels(2950 * 1.5));
    EXPECT_NEAR(barRect.width(), twipsToPixels(160 * 2), 1);

    const QRect supBefore = supLst->geometry();
    QHeaderView* columns = w.historyGrid()->horizontalHeader();
    // Takes the width of each column, so that the state before and after the second load can be
    // compared as a whole.
    const auto widths = [columns] {
        std::vector<int> sizes;
        for (int c = 0; c < columns->count(); ++c) sizes.push_back(columns->sectionSize(c));
        return sizes;
    };
    const std::vector<int> columnsBefore = widths();
    EXPECT_EQ(columnsBefore[1], twipsToPixels(2050 * 2));
    w.Form_Load();
    // The window already covers the work area, so the second load finds factors of 1 and must not
    // enlarge anything again. These fields describe the latest load only, while fittedScale()
    // still gives the scale relative to the design.
    EXPECT_EQ(w.WorkScaleX, 1.0f);
    EXPECT_EQ(w.WorkScaleY, 1.0f);
    EXPECT_EQ(supLst->geometry(), supBefore);
    EXPECT_EQ(bar->geometry(), barRect);
    EXPECT_DOUBLE_EQ(supLst->font().pointSizeF(), 18.0);
    // The grid's columns and the bars' drawing keep the scale the controls have.
    EXPECT_EQ(widths(), columnsBefore);
    EXPECT_DOUBLE_EQ(w.fittedScale().height(), 1.5);
}

// A window manager frames the window only after it is shown: once the frame is known, the
// frame, not the client area, covers the work area.
TEST_F(FrmmainLoadTest, TheFrameFitsTheWorkAreaOnceTheWindowManagerFramesIt) {
    const QRect work(0, 0, 1024, 768);
    setWorkAreaOverride(work);
    Frmmain& w = open();
    w.setWindowFlag(Qt::FramelessWindowHint);  // shown before any frame is known
    w.show();
    // Runs the event loop briefly, so that the window system's events after showing are handled
    // before the geometry is read.
    QTest::qWait(10);
    EXPECT_EQ(w.frameGeometry(), work);
    w.hide();  // then framed
    w.setWindowFlag(Qt::FramelessWindowHint, false);
    // Drops the native window made without a frame, so that the next show creates a new one that
    // the window manager can frame.
    w.windowHandle()->destroy();
    w.show();
    QTest::qWait(10);
    // Without a visible frame the checks below would pass without testing anything, so the test
    // stops here.
    ASSERT_NE(w.frameGeometry(), w.geometry()) << "the platform draws no frame";
    EXPECT_EQ(w.frameGeometry(), work);
    const QRect designed = find<QTableView>("MSFlexGrid1")->geometry();
    // The designed grid ends at 408 + 377 = 785 of 800 pixels, close to the right edge, so it is
    // among the first controls to be cut off if the client area is not refitted to the frame.
    EXPECT_TRUE(w.centralWidget()->rect().contains(designed)) << "the grid runs off the window";
}

TEST_F(FrmmainLoadTest, MenusCarryTheirCaptions) {
    open();
    const std::pair<const char*, const char*> items[] = {
        {"mnuSelect", "选号管理(&T)"},
        {"mnuCall", "调用历史选号号码(&C)"},
        {"mnuSave", "保存该次选号号码(&S)"},
        {"mnuCallAdd", "添加历史选号号码(&A)"},
        {"mnuYHigh", "选择遗漏高次号码(&I)"},
        {"mnuYLow", "选择遗漏低次号码(&W)"},
        {"mnuHihg", "选择多个高频号码(&H)"},
        {"Gaoge", "各位高频号码选择(&A)"},
        {"Gao1", " 1位高频号码选择(&O)"},
        {"Gao2", " 2位高频号码选择(&W)"},
        {"Gao3", " 3位高频号码选择(&T)"},
        {"mnuLow", "选择多个低频号码(&L)"},
        {"Dige", "各位低频号码选择(&A)"},
        {"Di1", " 1位低频号码选择(&O)"},
        {"Di2", " 2位低频号码选择(&W)"},
        {"Di3", " 3位低频号码选择(&T)"},
        {"mnusltmoban", "选号模板设置功能(&M)"},
        {"meuWid", "功能窗口(&D)"},
        {"mnuSy", "历史分析(&S)"},
        {"mnuYk", "盈亏报告(&Y)"},
        {"mnuSuplst", "超级组合排列(&T)"},
        {"mnuzhInq", "超级排列中奖查询(&I)"},
        {"mnuMbInq", "组号模板中奖查询(&M)"},
        {"mnuCallfd", "调用上次超级排列"},
        {"mnuCallZhmb", "调用组号模板功能"},
        {"mnuRdtxt", "读取组号文本过滤(&E)"},
        {"mnuCatxt", "调用已读文本过滤(&A)"},
        {"mnuHolmag", "历史管理(&H)"},
        {"mnuNew", "历史号码文本下载更新(&N)"},
        {"mnuNewol", "历史号码网上在线更新(&L)"},
        {"mnuLsApp", "手工追加最新历史号码(&A)"},
        {"mnuRed", "整体读取历史号码文本(&R)"},
        {"mnuRead", "追加读取历史号码文本(&D)"},
        {"mnuEdit", "选择修改历史号码文本(&E)"},
        {"mnuDelast", "删除上次历史号码(&D)"},
        {"meuCln", "清空历史号码列表(&C)"},
        {"mnuUserset", "用户设置(&S)"},
        {"mnuName", "用户户名设置(&N)"},
        {"meuReg", "中奖金额设置(&P)"},
        {"mnuPtset", "打印格式设置(&R)"},
        {"mnuBoun", "附赠工具(&B)"},
        {"mnuYsfx", "运势分析(&P)"},
        {"mnuSerpdt", "系列产品(&S)"},
        {"meuHlp", "帮助说明(&H)"},
        {"meuHelp", "帮助文档(&H)"},
        {"meuDtl", "使用说明(&T)"},
        {"meuAbt", "关于软件(&B)"},
        {"mnuCont", "联系作者(&C)"},
        {"mnuMsg", "给我留言(&L)"},
        {"mnuPage", "软件服务网站(&P)"},
        {"mnuDmodn", "演示教程下载(&D)"},
    };
    // The captions are compared with their ampersands, which mark the access keys, so a changed
    // key fails as well as a changed word.
    for (auto [name, caption] : items) {
        QAction* action = find<QAction>(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text(), QString::fromUtf8(caption)) << name;
    }
    // These three menus are indexed from 0 to 5, while the mnuDown submenus below start at 1.
    for (const char* array : {"mnuBszT", "mnuBszD", "mnuBsz"})
        for (int i = 0; i <= 5; ++i)
            EXPECT_NE(find<QAction>(QStringLiteral("%1(%2)").arg(array).arg(i)), nullptr);
    EXPECT_TRUE(find<QAction>("mnuBszD(2)")->text().startsWith("Mirenza.Quorble数字彩票助理"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(find<QMenu>(QStringLiteral("mnuDown(%1)").arg(i)), nullptr);
    // The user settings are in the menu.
    ui.inputAnswers.push_back(QStringLiteral("9"));
    // The answer has to be queued before the trigger, because the command asks for its input while
    // it runs. The 9 ending up in PrintPerLine shows that the menu item is connected to the real
    // setting.
    find<QAction>("mnuPtset")->trigger();
    EXPECT_EQ(g.PrintPerLine, 9);
}

TEST_F(FrmmainLoadTest, ButtonsCarryCaptionsAndTips) {
    open();
    const std::tuple<const char*, const char*, const char*> buttons[] = {
        {"CmdSupLst", "超级组合排列(&I)", "超级排列列表过滤"},
        {"Command53", "历史号码更新(&W)", "在线更新历史号码数据库"},
        {"CmdDellst", "删除上次号码(&D)", "删除上次输入的历史号码组"},
        {"cmdRead", "读取历史号码(&E)", "从历史号码文本文件中读取历史号"},
        {"CmdHtyals", "历史统计分析(&S)", "提供多种历史分析图表供参考"},
    };
    // A missing button ends the test at once, since the lines after the check use the pointer.
    for (auto [name, caption, tip] : buttons) {
        QPushButton* button = find<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), QString::fromUtf8(caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
    }
    // The label numbers do not follow the digits: Label30 belongs to digit 0 and Label28 to digit
    // 9.
    EXPECT_EQ(text("Label30"), QStringLiteral("0概率:"));
    EXPECT_EQ(text("Label28"), QStringLiteral("9概率:"));
    EXPECT_EQ(text("Label100(29)"), "9");
    EXPECT_EQ(find<QWidget>("Picture3(4)")->toolTip(),
              QStringLiteral("可以通过点击此条形图来选择/取消相应的预选号码"));
}

}  // namespace
