// Every window of the program, opened the way a user opens it on the 4096-draw history, on a
// 1024x768 and a 1920x1080 work area and on a 2560x1440 screen at scale 1.5: no caption,
// label, button, box, title, tab, grid header or visible grid cell may be cut, elided or
// covered. A new window is one row of the
// table. With LOTTO3D_SCREENSHOT_DIR naming a folder, every look is saved there as a
// picture too (e.g. LOTTO3D_SCREENSHOT_DIR=/tmp/shots tests/test_fit).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "analysis/analysis_menus.h"
#include "analysis/frmpic.h"
#include "app/frmlogin.h"
#include "app/frmpre.h"
#include "app/main_window/frmmain.h"
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/frmbigt.h"
#include "charts/small_multiple_window.h"
#include "common/state.h"
#include "fit/program_screens.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_draws.h"
#include "selection/pick_state.h"
#include "selection/selection_template.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/group_template.h"
#include "workbench/progress_dialog.h"
#include "workbench/text_import.h"
#include "workbench/workbench_window.h"

namespace {

using Screens = ProgramScreens;

// Every digit of every position picked, so that the workbench builds 1000 combinations.
void pickAllOnThePanel(Screens& s) {
    for (int p = 1; p <= 3; ++p) s.main().Selagan(int16_t(p), kPickAll);
}

// ---- the rows: each opens its windows and looks at them in the states worth seeing ----

void mainWindow(Screens& s) {
    Frmmain& main = s.main();
    for (int d : {1, 4, 7}) main.Clisksel(1, int16_t(d));
    main.Selagan(2, 12);
    main.Clisksel(3, 0);
    main.Clisksel(3, 9);
    s.look(main);
    // 4095 draws: percentages of fifteen significant digits.
    s.click(main, "CmdDellst");
    s.look(main, "deleted");
}

void startUp(Screens& s) {
    const QString app = QStringLiteral("NVRTK3D");
    settings().set(app, "Option", "Usernum", "3");
    settings().set(app, "Option", "Ftopt", "2");
    settings().set(app, "Username1", "Name", "测试用户");
    settings().set(app, "Username2", "Name", "用户甲[北京体彩7位数]");
    settings().set(app, "Username2", "Password", "pw");
    settings().set(app, "Username3", "Name", "乙");
    Frmpre start;
    s.look(start);
    frmLogin& login = start.login();
    login.findChild<QLineEdit*>("txtPassword")->setText("secret");
    s.look(login);
}

void tipsAndAbout(Screens& s) {
    s.trigger(s.main(), "meuDtl");
    s.look(s.shown("frmTips"));
    s.trigger(s.main(), "meuAbt");
    s.look(s.shown("frmAbout"));
}

void selectionTools(Screens& s) {
    Frmmain& main = s.main();
    s.trigger(main, "Gaoge");  // the range dialog
    for (int d : {0, 3, 5, 6, 7, 9}) main.Clisksel(1, int16_t(d));
    main.Selagan(2, kPickAll);
    for (const char* name : {"选号保存于09-3-5日7.8.9秒", "常用"}) {
        s.ui.inputAnswers.push_back(QString::fromUtf8(name));
        s.trigger(main, "mnuSave");
    }
    s.trigger(main, "mnuCall");  // the saved-selection picker
    for (const auto& [cmd, nmb] : std::vector<std::pair<int, int>>{{0, 2}, {2, 6}, {4, 1}, {9, 3}})
        appendStep(*g.dbFilnum, cmd, nmb);
    s.trigger(main, "mnusltmoban");
    QWidget& steps = s.shown("frmSltnum");
    steps.findChild<QListWidget*>("List1")->setCurrentRow(2);
    s.look(steps);
}

// The picker, a game chosen: the download server's address is still the placeholder, and the
// box that says where to set it is looked at with the row's boxes.
void gamePicker(Screens& s) {
    s.whileModal("frmLstUrl", [&s](QDialog& picker) {
        s.look(picker);
        picker.findChild<QListWidget*>("List1")->setCurrentRow(2);
        return picker.result();
    });
    s.ui.messageAnswers = {MsgResult::Ok};
    s.trigger(s.main(), "mnuNew");
    EXPECT_TRUE(s.ui.lastMessage().startsWith(QStringLiteral("尚未设置历史号码下载服务器的地址")));
}

// The workbench on 1000 combinations with every panel, in the states its controls change in,
// and the windows it opens.
void workbench(Screens& s) {
    {
        Dialog progress;
        progress.showNow();
        progress.Picture1->drawBar(66);  // the bar at the end of a 1000-row build
        s.look(progress);
    }
    pickAllOnThePanel(s);
    s.whileModal("GAgan", [&s](QDialog& dialog) {
        auto& window = static_cast<GAgan&>(dialog);
        s.look(window);
        auto* grid = window.findChild<QTableView*>("MSFlexGrid1");
        grid->setCurrentIndex(grid->model()->index(2, 1));
        window.MSFlexGrid1_Click();  // a row deleted by hand
        s.look(window, "deleted");

        ConditionArea& area = *window.panel<ConditionArea>();
        const ConditionPage& page = *findPage("OptDs");
        area.box(page, 0).setText("1");
        area.box(page, 1).setText("2");
        area.Page_MouseDown(page, 1, 0);
        area.Option36().setChecked(true);
        s.look(window, "list");

        s.ui.inputAnswers = {QStringLiteral("10")};
        window.panel<SuperFilterPanel>()->Option2_MouseDown(1, 0, 0, 0);
        s.click(window, "optZzuhe(1)");
        s.look(window, "reasons");

        // The second name is longer than two picker widths: the picker scrolls sideways.
        const QString name = QStringLiteral("过滤设置保存于09-3-5日7.4.9秒");
        s.ui.inputAnswers = {name, name.repeated(4)};
        s.click(window, "Command7");
        s.click(window, "Command7");
        s.click(window, "Command6");    // the condition-set picker
        s.ui.openUrlAnswers = {false};  // no text editor: the print preview instead
        s.click(window, "CmdPrint");
        return 0;
    });
    s.click(s.main(), "CmdSupLst");
}

// The other three roles, opened after a build of the fresh table.
void workbenchRoles(Screens& s) {
    pickAllOnThePanel(s);
    s.whileModal("GAgan", [](QDialog&) { return 0; });
    s.click(s.main(), "CmdSupLst");
    std::vector<std::array<int, 3>> read;
    for (int i = 0; i < 1000; ++i) read.push_back({i / 100, i / 10 % 10, i % 10});
    replaceImportedCombinations(*g.dbFilnum, read);
    addToGroupTemplate(*g.dbFilnum, "zuheRead");
    // The last table, with two steps recorded into the template frame, the second shown.
    s.whileModal("GAganMB", [&s](QDialog& dialog) {
        auto& window = static_cast<GAgan&>(dialog);
        for (int step = 0; step < 2; ++step) {
            s.ui.popupAnswers = {QStringLiteral("mnuAdf")};  // a right press records a step
            s.ui.inputAnswers = {"3", "1", "4", "7"};
            QTest::mousePress(window.panel<SuperFilterPanel>()->button("Option25(1)"),
                              Qt::RightButton);
        }
        auto* steps = window.findChild<QScrollBar*>("HScroll1");
        steps->setValue(steps->maximum());
        s.look(window);
        return 0;
    });
    for (const char* opener : {"mnuCallfd", "mnuCatxt", "mnuCallZhmb"}) s.trigger(s.main(), opener);
}

// The history analysis window and every window its menu items open.
void analysis(Screens& s, const std::function<bool(const AnalysisMenuItem&)>& which) {
    s.trigger(s.main(), "mnuSy");
    Frmpic& hub = *Frmpic::instance();
    s.look(hub);
    for (const AnalysisMenuItem& item : analysisMenuItems()) {
        const bool opensWindow =
            item.action != MenuAction::Submenu && item.action != MenuAction::None &&
            item.action != MenuAction::HighPick && item.action != MenuAction::LowPick;
        if (!opensWindow || !which(item)) continue;
        s.context = item.name;
        s.trigger(hub, item.name);
    }
}

// An enlarged digit chart: its overview, one position drawn, another animated to its end.
template <typename Chart>
void positionCharts(Screens& s, const QString& name, void (Chart::*drawOne)(),
                    void (Chart::*animateOne)()) {
    s.whileModal(name, [&s, drawOne, animateOne](QDialog& dialog) {
        auto& window = static_cast<Chart&>(dialog);
        s.look(window);
        (window.*drawOne)();
        s.look(window, "position");
        (window.*animateOne)();
        window.animator().finish();
        s.look(window, "animated");
        return 0;
    });
}

// The chart windows with their enlarged and animated states.
void charts(Screens& s) {
    positionCharts<FrmBigb>(s, "FrmBigb", &FrmBigb::Command1_Click, &FrmBigb::Command12_Click);
    positionCharts<FrmBigg>(s, "FrmBigg", &FrmBigg::Command3_Click, &FrmBigg::Command11_Click);
    s.whileModal("Frmtec2", [&s](QDialog& dialog) {
        auto& window = static_cast<SmallMultipleWindow&>(dialog);
        s.look(window);
        window.Picture1_Click();  // the enlarged sum chart
        return 0;
    });
    s.whileModal("frmBigt", [&s](QDialog& dialog) {
        auto& window = static_cast<frmBigt&>(dialog);
        s.look(window);
        window.Form_MouseUp(Qt::LeftButton, {});
        window.animator().advanceTo(1010);
        s.look(window, "tracing");
        window.animator().finish();
        s.look(window, "animated");
        return 0;
    });
    analysis(s, [](const AnalysisMenuItem& item) { return item.action == MenuAction::Chart; });
}

// The prize check with a six-digit prize, after a filter left rows on both sides, then the
// report viewer listing the report its return wrote.
void prizeCheck(Screens& s) {
    s.ui.inputAnswers = {QStringLiteral("999999")};
    s.trigger(s.main(), "meuReg");
    pickAllOnThePanel(s);
    s.whileModal("GAgan", [&s](QDialog& dialog) {
        auto& window = static_cast<GAgan&>(dialog);
        s.ui.inputAnswers = {QStringLiteral("10")};
        window.panel<SuperFilterPanel>()->Option2_MouseDown(1, 0, 0, 0);
        s.ui.messageAnswers = {MsgResult::Ok};
        s.click(window, "cmdAdmb");  // the rows still in become the group-number template
        return 0;
    });
    s.click(s.main(), "CmdSupLst");
    s.whileModal("GAganDj", [&s](QDialog& dialog) {
        s.look(dialog, s.context);
        s.click(dialog, "Command1");
        s.look(dialog, s.context + "-sorted");
        s.click(dialog, "cmdQut");  // writes the report
        return int(QDialog::Accepted);
    });
    s.context = QStringLiteral("zuhe");
    s.trigger(s.main(), "mnuzhInq");
    s.context = QStringLiteral("zuheMoban");
    s.trigger(s.main(), "mnuMbInq");
    s.trigger(s.main(), "mnuYk");
    s.look(s.shown("frmYk"));
}

void fortune(Screens& s) {
    s.trigger(s.main(), "mnuYsfx");
    QWidget& calculator = s.shown("frmYunshi");
    s.look(calculator, "opened");
    s.click(calculator, "Command2");
    s.look(calculator, "drawn");
    s.click(calculator, "Command6");
    s.look(s.shown("frmSplash1"));
}

// The notices of a copy of the draws kept aside at their longest (the history's draws and a
// text's together, a line that is no draw, the advice with its note on the rename question),
// and the history text the rename question then moves aside, with a draw the read leaves to it.
void keptDrawsBoxes() {
    const QString folder = programPath(kDigitHistoryFolder);
    const QString edited = folder + QStringLiteral("/手工补录的历史号码.TXT");
    writeGbkLines(edited, {QStringLiteral("2099001 555"), QStringLiteral("2099002 5x5")});
    const std::optional<DrawsCopy> copy =
        userTextCopy(DrawsCopy::Kind::HistoryText, edited, g.CurrentUser);
    tellKept(keepCopy(*copy, judgeCopy(*copy, *g.dbHistory, [] { return std::vector<NewDraw>{}; }),
                      g.CurrentUser));
    writeGbkLines(userHistoryTextPath(g.CurrentUser),
                  {QStringLiteral("2099001 555"), QStringLiteral("2099003 777")});
    const QString chosen = folder + QStringLiteral("/另一个历史号码文本.TXT");
    writeGbkLines(chosen, {QStringLiteral("2099001 555")});
    readHistoryText(ReadKind::Whole, chosen, *g.dbHistory, g.dbFilnum.get());
}

// The boxes with the longest texts, answered with Cancel: each is looked at with the row's
// other boxes.
void longBoxes(Screens& s) {
    Frmmain& main = s.main();
    s.ui.messageAnswers = {MsgResult::Cancel, MsgResult::Cancel};
    s.trigger(main, "mnuRed");
    s.trigger(main, "mnuRead");
    s.ui.fileAnswers = {QStringLiteral("组号.txt")};
    s.trigger(main, "mnuRdtxt");  // asks for the column each line is read from
    s.ui.inputAnswers = {QString(80, QChar(0x7532))};
    s.trigger(main, "mnuName");  // a name too long for the file system is refused
    s.trigger(main, "Gaoge");
    // A draw typed into the full history: refused, with the way to make room for it.
    for (int box = 1; box <= 3; ++box)
        main.findChild<QLineEdit*>(QStringLiteral("MaskEdBox1(%1)").arg(box))
            ->setText(QString::number(box));
    EXPECT_TRUE(s.ui.lastMessage().startsWith(QStringLiteral("历史号码已达 4096 期的上限")));
    s.ui.messageAnswers = {MsgResult::Ok, MsgResult::Ok};  // the notice, then the rename question
    keptDrawsBoxes();
}

struct Row {
    const char* name;
    int draws;            // of the 4096-draw history
    QStringList windows;  // each must have been looked at: an opener that changes its way
                          // must not take a window out of the table unnoticed
    std::function<void(Screens&)> open;
};

const std::vector<Row>& rows() {
    constexpr int kWhole = 4096;
    const auto under = [](const char* menu) {
        return [menu](Screens& s) {
            analysis(s, [menu](const AnalysisMenuItem& item) {
                return item.parent == QLatin1String(menu) && item.action != MenuAction::Chart;
            });
        };
    };
    const auto only = [](MenuAction action, const char* param) {
        return [action, param](Screens& s) {
            analysis(s, [action, param](const AnalysisMenuItem& item) {
                return item.action == action || (param && item.param == QLatin1String(param));
            });
        };
    };
    const QStringList chartWindows = {"FrmBigb", "FrmBigg", "Frmtec1", "Frmtec2",
                                      "Frmtec3", "Frmtec4", "FrmDiv3", "FrmDiv5",
                                      "Frmjo",   "Frmbm",   "frmBigt"};
    static const std::vector<Row> table = {
        {"Frmmain", kWhole, {"Frmmain"}, mainWindow},
        {"FrmmainWithoutHistory", 0, {"Frmmain"}, [](Screens& s) { s.look(s.main(), "empty"); }},
        {"Frmpre", 0, {"Frmpre", "frmLogin"}, startUp},
        {"TipsAndAbout", kWhole, {"frmTips", "frmAbout"}, tipsAndAbout},
        {"SelectionTools", kWhole, {"frmXhfw", "frmnmFind", "frmSltnum"}, selectionTools},
        {"GamePicker", kWhole, {"frmLstUrl"}, gamePicker},
        {"Workbench", kWhole, {"Dialog", "GAgan", "frmFind", "frmPrint"}, workbench},
        {"WorkbenchRoles", kWhole, {"GAganMB", "GAganRead", "GAganZhMb"}, workbenchRoles},
        {"AnalysisTrends", kWhole, {"Frmpic", "frm3D", "frm3Dtec"}, under("mnuZs")},
        {"AnalysisLists",
         kWhole,
         {"FrmJcsarr", "FrmXg", "FrmGs", "frmGl", "FrmCir"},
         under("mnuLst")},
        {"AnalysisDistributions", kWhole, {"frm3Dtj"}, only(MenuAction::Distribution, nullptr)},
        {"AnalysisOnFourDraws", 4, {"frm3D", "frm3Dtj"}, only(MenuAction::DigitLines, "fig4")},
        {"Charts", kWhole, chartWindows, charts},
        {"ChartsOnFiveDraws", 5, chartWindows, charts},  // tags placed by the short-history rules
        {"PrizeCheck", kWhole, {"GAganDj", "frmYk"}, prizeCheck},
        {"Fortune", kWhole, {"frmYunshi", "frmSplash1"}, fortune},
        {"LongBoxes", kWhole, {"MsgBox", "InputBox", "frmXhfw"}, longBoxes},
    };
    return table;
}

struct WorkArea {
    const char* name;
    QRect rect;    // in Qt's pixels, which are device pixels divided by the scale
    double scale;  // Qt's scale factor (QT_SCALE_FACTOR) the row needs
};
// A row at another scale runs in a test program started with that scale (tests/CMakeLists.txt).
const WorkArea kWorkAreas[] = {{"1024x768", QRect(0, 0, 1024, 768), 1},
                               {"1920x1080", QRect(0, 0, 1920, 1080), 1},
                               {"2560x1440_scale1_5", QRect(0, 0, 1707, 960), 1.5}};

// The work areas at the scale this program was started with: the others have no rows here.
std::vector<size_t> workAreasAtThisScale() {
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1;
    std::vector<size_t> areas;
    for (size_t i = 0; i < std::size(kWorkAreas); ++i)
        if (qFuzzyCompare(kWorkAreas[i].scale, scale)) areas.push_back(i);
    return areas;
}

class EveryText : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(EveryText, IsWhole) {
    const Row& row = rows()[std::get<0>(GetParam())];
    const WorkArea& area = kWorkAreas[std::get<1>(GetParam())];
    ASSERT_TRUE(qFuzzyCompare(qApp->devicePixelRatio(), area.scale))
        << "Qt did not take the scale factor " << area.scale;
    Screens screens(area.rect, row.draws);
    screens.pictureGroup = QString::fromLatin1(row.name);
    row.open(screens);
    screens.lookAtBoxes();
    EXPECT_TRUE(screens.clipped.empty()) << describe(screens.clipped).toStdString();
    for (const QString& window : row.windows)
        EXPECT_TRUE(screens.looked.contains(window)) << "never looked at " << window.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryText,
                         ::testing::Combine(::testing::Range<size_t>(0, rows().size()),
                                            ::testing::ValuesIn(workAreasAtThisScale())),
                         [](const ::testing::TestParamInfo<EveryText::ParamType>& info) {
                             return std::string(rows()[std::get<0>(info.param)].name) + "_" +
                                    kWorkAreas[std::get<1>(info.param)].name;
                         });

}  // namespace
