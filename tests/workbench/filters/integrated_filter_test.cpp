// The integrated filter: the outcome of the four option pairs with and without a tolerance,
// rows already out, the reasons, a failing page; the tolerance boxes; the button in a window,
// recording and replaying it as a template step.
#include "workbench/filters/integrated_filter.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

#include "workbench/conditions/condition_area.h"
#include "workbench/conditions/conditions_fixture.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/integrated_step.h"
#include "workbench/filters/integrated_tolerance.h"
#include "workbench/filters/integrated_window_fixture.h"
#include "workbench/templates/condition_set_controls.h"
#include "workbench/templates/step_kind_table.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The three pages every case runs, with their values computed here from the digits.
struct Condition {
    const char* button;
    int index;
    int (*value)(const std::array<int, 3>&);
    double low, high;  // range mode
    QString list;      // list mode
};

int bigCount(const std::array<int, 3>& d) { return (d[0] > 4) + (d[1] > 4) + (d[2] > 4); }
int oddCount(const std::array<int, 3>& d) { return d[0] % 2 + d[1] % 2 + d[2] % 2; }
int rem0Count(const std::array<int, 3>& d) {
    return (d[0] % 3 == 0) + (d[1] % 3 == 0) + (d[2] % 3 == 0);
}

const std::vector<Condition> kConditions = {
    {"OptDs", -1, bigCount, 1, 2, "1 2"},
    {"OptJs", -1, oddCount, 0, 1, "0 3"},
    {"Opt3c", 0, rem0Count, 1, 1, "1"},
};

bool fails(const Condition& c, int v, bool listMode, bool keep) {
    const bool inside = listMode ? (" " + c.list + " ").contains(" " + QString::number(v) + " ")
                                 : (v >= c.low && v <= c.high);
    return keep ? !inside : inside;
}

class Integrated : public ConditionsTest {
  protected:
    PageInputs inputsOf(const Condition& c, bool listMode, bool keep) {
        PageInputs in = listMode
                            ? listInputs(c.list, keep)
                            : rangeInputs(QString::number(c.low), QString::number(c.high), keep);
        return in;
    }

    // Runs the pages through the condition page rule, as the condition area does.
    void run(const IntegratedRun& options, bool listMode) {
        IntegratedRun r = options;
        r.pages.clear();
        for (const Condition& c : kConditions) r.pages.push_back(&page(c.button, c.index));
        runIntegratedFilter(db(), "zuhe", r,
                            [&](const ConditionPage& p, bool keep, DeferredValue& values) {
                                for (const Condition& c : kConditions)
                                    if (p.button == c.button && p.buttonIndex == c.index)
                                        return runPageCount(db(), "zuhe", p, p.caption,
                                                            inputsOf(c, listMode, keep), &values);
                                return false;
                            });
    }

    int failures(int idx, bool listMode, bool keep) {
        int f = 0;
        for (const Condition& c : kConditions) f += fails(c, c.value(digits[idx]), listMode, keep);
        return f;
    }
};

TEST_F(Integrated, ModeAndToleranceReadings) {
    EXPECT_TRUE(integratedCountsKeep(true, true));
    EXPECT_FALSE(integratedCountsKeep(false, false));
    EXPECT_FALSE(integratedCountsKeep(true, false));
    EXPECT_TRUE(integratedCountsKeep(false, true));
    const std::vector<std::pair<QString, int>> tolerances = {{"2.5", 2}, {"3.5", 4}, {"1 2", 12},
                                                             {"", 0},    {"0", 0},   {"40000", 0},
                                                             {"abc", 0}, {"7x", 7}};
    for (const auto& [text, t] : tolerances)
        EXPECT_EQ(integratedTolerance(true, text), t) << text.toStdString();
    EXPECT_EQ(integratedTolerance(false, "5"), 0);
}

// Every option pair, with and without a tolerance, in range and list mode, against counts
// worked out here; the rows taken out before the run stay out whatever the pair.
TEST_F(Integrated, OutcomeOfEveryOptionPairWithToleranceLeavesRowsAlreadyOut) {
    struct Case {
        bool keep, andChosen, toleranceOn;
        const char* tolerance;
    };
    const std::vector<Case> cases = {
        {true, true, false, "1"},  {false, false, false, "1"}, {true, false, false, "1"},
        {false, true, false, "1"}, {true, true, true, "1"},    {false, false, true, "2"},
        {true, false, true, "1"},  {false, true, true, "2"},   {true, true, true, ""},
    };
    const std::set<int> outBefore = range(1, 40);
    for (bool listMode : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "list " << listMode << " keep " << c.keep << " and " << c.andChosen
                         << " tolerance " << c.toleranceOn << c.tolerance);
            loadCombinations();
            filterOut("zuhe", outBefore);
            IntegratedRun options{c.keep, c.andChosen, c.toleranceOn, c.tolerance, {}};
            run(options, listMode);
            const bool countsKeep = integratedCountsKeep(c.keep, c.andChosen);
            const int t = integratedTolerance(c.toleranceOn, c.tolerance);
            std::set<int> expected;
            for (int idx = 1; idx <= 1000; ++idx) {
                const int f = failures(idx, listMode, countsKeep);
                ASSERT_EQ(row(idx).errnum, f) << idx;
                ASSERT_EQ(row(idx).preunslt, outBefore.count(idx) ? -1 : 0) << idx;
                const bool stays = integratedInverts(c.keep, c.andChosen) ? f > t : f <= t;
                if (!outBefore.count(idx) && stays) expected.insert(idx);
            }
            EXPECT_EQ(rowsIn("zuhe"), expected);
        }
}

TEST_F(Integrated, NoTickLeavesTheStraightPairsAloneAndEmptiesTheInvertedOnes) {
    filterOut("zuhe", {5, 6});
    for (auto [keep, andChosen, expectIn] : std::vector<std::tuple<bool, bool, int>>{
             {true, true, 998}, {false, false, 998}, {true, false, 0}, {false, true, 0}}) {
        db().exec("UPDATE [zuhe] SET [unslt] = 0 WHERE [idx] NOT IN (5, 6)");
        runIntegratedFilter(db(), "zuhe", {keep, andChosen, false, "", {}},
                            [](const ConditionPage&, bool, DeferredValue&) { return true; });
        EXPECT_EQ(countIn(), expectIn);
        EXPECT_EQ(row(5).unslt, -1);
    }
}

TEST_F(Integrated, ReasonsStayOnCountedRowsAndARepeatedRunGivesTheSameState) {
    const int r3 = idxOf(5, 6, 7), r1 = idxOf(5, 0, 0);
    IntegratedRun options{true, true, true, "1", {}};
    run(options, false);
    // 567: three big digits (fails 1~2), two odd (fails 0~1), 6 divisible by 3 (inside 1~1).
    EXPECT_EQ(row(r3).reason, "大数个数大小:3 保留1~2奇数个数大小:2 保留0~1");
    EXPECT_EQ(row(r3).unslt, -1);
    EXPECT_EQ(row(r1).errnum, 1);  // 500: inside both counts, two digits divisible by 3
    EXPECT_EQ(row(r1).reason, "除3余0个数大小:2 保留1~1");
    EXPECT_EQ(row(r1).unslt, 0);  // one failure is tolerated
    const std::set<int> first = rowsIn("zuhe");
    run(options, false);
    EXPECT_EQ(rowsIn("zuhe"), first);
    EXPECT_EQ(row(r1).errnum, 1);
    EXPECT_EQ(row(r1).reason, "除3余0个数大小:2 保留1~1除3余0个数大小:2 保留1~1");
}

// The pages test their values in place; the run leaves canshu as the last page that computed
// a value would have left it, which the grid then shows.
TEST_F(Integrated, CanshuEndsAsTheLastPageThatComputedAValueLeftIt) {
    const int r = idxOf(5, 6, 7);
    using Counted = std::vector<std::pair<const ConditionPage*, PageInputs>>;
    auto countWith = [&](const Counted& pages) {
        IntegratedRun options{true, true, false, "", {}};
        for (const auto& [p, in] : pages) options.pages.push_back(p);
        runIntegratedFilter(
            db(), "zuhe", options, [&](const ConditionPage& p, bool, DeferredValue& values) {
                for (const auto& [q, in] : pages)
                    if (q == &p) return runPageCount(db(), "zuhe", p, p.caption, in, &values);
                return false;
            });
    };
    const PageInputs all = rangeInputs("0", "9");
    countWith({{&page("OptDs"), all}, {&page("OptJs"), all}});
    EXPECT_EQ(row(r).canshu, 2);  // two odd digits
    // A position page in list mode computes nothing: the value before it stays.
    countWith({{&page("OptDs"), all}, {&page("OptW", 2), listInputs("7")}});
    EXPECT_EQ(row(r).canshu, 3);  // three big digits
    EXPECT_EQ(row(r).errnum, 0);
    db().exec("UPDATE [zuhe] SET [canshu] = 77");
    countWith({{&page("OptW", 2), listInputs("7")}});
    EXPECT_EQ(row(r).canshu, 77);
}

TEST_F(Integrated, APageThatFailsToCountEndsTheRunWithNothingChanged) {
    filterOut("zuhe", {3}, "earlier");
    db().exec("UPDATE [zuhe] SET [Errnum] = 9");
    IntegratedRun options{true, true, false, "", {&page("OptDs"), &page("OptJs")}};
    int calls = 0;
    try {
        runIntegratedFilter(db(), "zuhe", options,
                            [&](const ConditionPage& p, bool keep, DeferredValue& values) {
                                if (++calls == 2) return false;
                                return runPageCount(db(), "zuhe", p, p.caption,
                                                    rangeInputs("1", "2", keep), &values);
                            });
        FAIL() << "no failure reported";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains("奇数个数"));
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(row(1).errnum, 9);
    EXPECT_EQ(row(3).reason, "earlier");
    EXPECT_EQ(row(1).reason, "");
    EXPECT_EQ(countIn(), 999);
}

TEST(IntegratedTolerance, CountAndPercentFollowTheTicksAndEachOther) {
    struct Recount {
        int ticks;
        const char* percent;
        std::optional<QString> count;
    };
    for (const Recount& r : std::vector<Recount>{{27, "10", "3"},
                                                 {5, "10", "1"},
                                                 {15, "10", "2"},
                                                 {4, "10", std::nullopt},
                                                 {1, "10", std::nullopt},
                                                 {10, "1 5", "2"},
                                                 {27, "", std::nullopt}})
        EXPECT_EQ(toleranceCountForTicks(r.ticks, r.percent), r.count) << r.ticks << r.percent;

    EXPECT_EQ(toleranceCountFromPercent("10", 15), "1");  // 1.5 floored, no rounding up
    EXPECT_EQ(toleranceCountFromPercent("10", 4), "0");
    EXPECT_EQ(toleranceCountFromPercent("10", 0), "0");
    EXPECT_EQ(tolerancePercentFromCount("1", 3), "33");
    EXPECT_EQ(tolerancePercentFromCount("23", 10), "230");  // 229.99999999999997
    // Texts that are not numbers, and no tick to divide by: the other box keeps its text.
    for (const char* text : {"", ".", "1.2.3", "1 2"}) {
        EXPECT_EQ(toleranceCountFromPercent(text, 10), std::nullopt) << text;
        EXPECT_EQ(tolerancePercentFromCount(text, 10), std::nullopt) << text;
    }
    EXPECT_EQ(tolerancePercentFromCount("2", 0), std::nullopt);
}

// The panel in a loaded window, its template menu's item recording as the template editor does.
class Panel : public IntegratedWindowTest {
  protected:
    void open(WorkbenchRole role = WorkbenchRole::GAganMB) {
        IntegratedWindowTest::open(role);
        if (HasFatalFailure()) return;
        window->mnuAdf().setEnabled(true);
        QObject::connect(&window->mnuAdf(), &QAction::triggered,
                         [this] { recordTemplateStep(*window); });
    }

    void setRange(const char* button, int index, const QString& low, const QString& high) {
        const ConditionPage& p = page(button, index);
        area->box(p, p.boxes.low).setText(low);
        area->box(p, p.boxes.high).setText(high);
    }

    static void press(QWidget& widget, Qt::MouseButton button) {
        QTest::mousePress(&widget, button, {}, QPoint(8, widget.height() / 2));
        QTest::mouseRelease(&widget, button, {}, QPoint(8, widget.height() / 2));
    }

    void leave(QLineEdit& box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&box, &out);
    }
};

TEST_F(Panel, PressRunsTheTickedPagesAndLeavesTheKeepModeAsTheOptionShows) {
    open();
    setRange("OptDs", -1, "1", "2");
    area->Check1(1).setChecked(true);
    area->Option37(1).setChecked(true);  // "保留" with "逻辑或": keep those inside
    press(panel->Option29(), Qt::MiddleButton);
    std::set<int> expected;
    for (int idx = 1; idx <= 1000; ++idx)
        if (bigCount(digits[idx]) >= 1 && bigCount(digits[idx]) <= 2) expected.insert(idx);
    EXPECT_EQ(rowsIn("zuhe"), expected);
    EXPECT_EQ(ParamFilterMode, -1);
    EXPECT_EQ(panel->Option29().palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(window->windowTitle().contains(QString::number(expected.size())));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window->cmdRetn_Click();  // the undo brings every row back
    EXPECT_EQ(countIn(), 1000);
}

TEST_F(Panel, AFailingPageIsReportedAndChangesNothing) {
    // The emptied group-number template has no reason column: no page can count on it.
    db().exec("DROP TABLE [zuheMoban]");
    db().exec(
        "CREATE TABLE [zuheMoban]([idx] INTEGER,[fig1] INTEGER,[fig2] INTEGER,"
        "[fig3] INTEGER,[canshu] INTEGER,[Numstring] TEXT,[unslt] INTEGER NOT NULL DEFAULT 0,"
        "[preunslt] INTEGER NOT NULL DEFAULT 0,[tmpunslt] INTEGER NOT NULL DEFAULT 0,"
        "[Gpslt] INTEGER NOT NULL DEFAULT 0,[Errnum] INTEGER)");
    db().exec(
        "INSERT INTO [zuheMoban]([idx],[fig1],[fig2],[fig3],[Errnum],[preunslt]) "
        "VALUES(1,5,6,7,4,-1)");
    open(WorkbenchRole::GAganZhMb);
    area->Check1(1).setChecked(true);
    panel->Option29_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastMessage().contains("大数个数"));
    EXPECT_EQ(db().scalar("SELECT [Errnum] FROM [zuheMoban]").toInt(), 4);
    EXPECT_EQ(db().scalar("SELECT [preunslt] FROM [zuheMoban]").toInt(), -1);
}

TEST_F(Panel, TicksAndLeavingTheBoxesKeepTheToleranceInStep) {
    open();
    for (int i : {1, 2, 18, 19}) area->Check1(i).setChecked(true);
    EXPECT_EQ(area->TxtRc(0).text(), "1");  // 4 x 10% rounds to 0: the count stays
    area->TxtRc(1).setText("50");
    area->Check1(20).setChecked(true);
    EXPECT_EQ(area->TxtRc(0).text(), "3");  // 5 x 50% = 2.5 rounds up
    area->TxtRc(0).setText("1");
    leave(area->TxtRc(0));
    EXPECT_EQ(area->TxtRc(1).text(), "20");
    area->TxtRc(1).setText("30");
    leave(area->TxtRc(1));
    EXPECT_EQ(area->TxtRc(0).text(), "1");  // 1.5 floored
    area->TxtRc(1).setText(".");
    leave(area->TxtRc(1));
    EXPECT_EQ(area->TxtRc(0).text(), "1");
}

// Leaving a box derives from the ticks as counted at their last change, which a reopened
// window still holds although its ticks start clear.
TEST_F(Panel, LeavingABoxUsesTheCountOfTheLastTickChange) {
    open();
    leave(area->TxtRc(1));  // no tick has changed yet
    EXPECT_EQ(area->TxtRc(0).text(), "0");
    for (int i : check1Indexes()) area->Check1(i).setChecked(true);
    window->Form_Unload();
    open();
    leave(area->TxtRc(1));
    EXPECT_EQ(area->TxtRc(0).text(), "2");  // 27 x 10% floored
    area->TxtRc(0).setText("9");
    leave(area->TxtRc(0));
    EXPECT_EQ(area->TxtRc(1).text(), "33");
    area->Check1(4).setChecked(true);
    leave(area->TxtRc(0));
    EXPECT_EQ(area->TxtRc(1).text(), "900");
}

TEST_F(Panel, RightPressRecordsTheConditionSetOfTheModeInUse) {
    open();
    setRange("OptDs", -1, "1", " 2x");
    area->Check2(5).setChecked(false);
    area->Check1(1).setChecked(true);
    area->Option1(1).setChecked(true);
    area->TxtRc(1).setText("");
    ui.popupAnswers = {"", "mnuAdf"};
    panel->Option29_MouseDown(2, 0, 0, 0);  // dismissed
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [moban]").toInt(), 0);
    panel->Option29_MouseDown(2, 0, 0, 0);
    QSqlQuery q = db().exec("SELECT * FROM [moban]");
    ASSERT_TRUE(q.next());
    const QSqlRecord r = q.record();
    EXPECT_EQ(r.value("intCmdnb").toInt(), 0);
    EXPECT_EQ(r.value("opt36").toInt(), 0);
    EXPECT_EQ(r.value("ds_1").toString(), "1");
    EXPECT_EQ(r.value("ds_2").toString(), " 2x");  // as typed
    EXPECT_EQ(r.value("1j").toInt(), -1);
    EXPECT_EQ(r.value("1o").toInt(), 0);
    EXPECT_TRUE(r.value("DS").isNull());        // list columns are not written in range mode
    EXPECT_FALSE(r.value("RCperct").isNull());  // an empty box is stored as an empty text
    EXPECT_EQ(r.value("RCperct").toString(), "");
    EXPECT_EQ(r.value("chk1").toInt(), 1);
    EXPECT_EQ(r.value("chk2").toInt(), 0);
    EXPECT_EQ(r.value("ljh").toInt(), -1);
    EXPECT_EQ(r.value("baoliu").toInt(), 0);
    EXPECT_EQ(countIn(), 1000);  // recording filters nothing

    area->Option36().setChecked(true);
    area->box(page("OptJs"), 3).setText("0 3");
    ui.popupAnswers = {"mnuAdf"};
    panel->Option29_MouseDown(2, 0, 0, 0);
    q = db().exec("SELECT [opt36],[Js],[js_1],[1j] FROM [moban] WHERE [idx] = 2");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), -1);
    EXPECT_EQ(q.value(1).toString(), "0 3");
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toInt(), 0);  // the append's default
}

// A step recorded in one opening and replayed in the next gives the same rows as the press.
TEST_F(Panel, ReplayLoadsTheStoredStepAndRunsItAsALeftPress) {
    open();
    setRange("OptDs", -1, "0", "1");
    setRange("Opt3c", 1, "1", "2");
    for (int i : {1, 19}) area->Check1(i).setChecked(true);
    area->Option37(1).setChecked(true);
    area->Check3().setChecked(true);
    area->TxtRc(1).setText("60");
    area->TxtRc(0).setText("0");
    ui.popupAnswers = {"mnuAdf"};
    panel->Option29_MouseDown(2, 0, 0, 0);
    panel->Option29_MouseDown(1, 0, 0, 0);
    const std::set<int> direct = rowsIn("zuhe");  // inside at least one condition
    ASSERT_GT(direct.size(), 0u);
    ASSERT_LT(direct.size(), 1000u);
    window->Command1_Click();
    window->Form_Unload();

    open();
    QSqlQuery q = db().exec("SELECT * FROM [moban] WHERE [idx] = 1");
    ASSERT_TRUE(q.next());
    area->Check3().setChecked(true);  // the tolerance switch is not part of the step
    // What the template replay runs for the step.
    restoreConditionSetStep(*area, q.record());
    panel->Option29_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(area->box(page("Opt3c", 1), page("Opt3c", 1).boxes.high).text(), "2");
    EXPECT_TRUE(area->Check1(19).isChecked());
    EXPECT_TRUE(area->Option37(1).isChecked());
    EXPECT_EQ(area->TxtRc(1).text(), "60");
    // The stored count, not the recount of the loaded ticks (2 x 60% = 1.2 gives 1).
    EXPECT_EQ(area->TxtRc(0).text(), "0");
    EXPECT_EQ(rowsIn("zuhe"), direct);
}

}  // namespace
