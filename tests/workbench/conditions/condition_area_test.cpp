// The condition area in a loaded workbench window: its design states and the fills of the
// load, the search-mode frame, the keep/exclude mode, the key filter and the page presses.
#include "workbench/conditions/condition_area.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "conditions_fixture.h"
#include "workbench/combination_model.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// Opens the area inside a real window, because frames, focus and clicks depend on visible and
// active widgets.
class Area : public ConditionsTest {
  protected:
    // The panel must be registered before a window is loaded, or the window would come up without
    // it.
    void SetUp() override {
        ConditionsTest::SetUp();
        registerConditionArea();
    }

    // Loads and shows the window and waits for it to be exposed, since visibility and mouse events
    // mean little before that. The area belongs to the window and lives as long as it. The checks
    // are EXPECT because ASSERT cannot stand in a function that returns a value.
    ConditionArea& open() {
        window = loadWorkbench(WorkbenchRole::GAganMB);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ConditionArea* area = window->panel<ConditionArea>();
        EXPECT_TRUE(area);
        return *area;
    }

    // Draws with the columns the load test reads: Sumnum, Bignum, Div30.
    void addHistory(const std::vector<std::array<int, 3>>& draws) {
        // Idx starts at 1, as the statistics take draws with an Idx above the start. Columns not
        // named here get no value, which the load test relies on for pages without data.
        int idx = 0;
        for (const auto& d : draws)
            g.dbHistory->exec("INSERT INTO [fig]([Idx],[Sumnum],[Bignum],[Div30]) VALUES(?,?,?,?)",
                              {++idx, d[0], d[1], d[2]});
    }

    QString gridTitle(int column) const {
        return window->gridModel().headerData(column, Qt::Horizontal).toString();
    }

    // Sends press and release separately. The area acts on the press, whichever the button, while
    // a radio button becomes checked on a left release. The point lies near the left edge, on the
    // button's mark.
    static void press(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&widget, button, {}, QPoint(8, widget.height() / 2));
        QTest::mouseRelease(&widget, button, {}, QPoint(8, widget.height() / 2));
    }

    std::unique_ptr<GAgan> window;
};

TEST_F(Area, LoadSetsTheModeAndFillsPeriodListsRangesAndListsFromTheHistory) {
    openHistory();
    addHistory({{3, 0, 1}, {25, 2, 1}, {12, 2, 0}, {12, 1, 3}, {7, 2, 1}});
    // Set to the other mode first, so that the -1 found afterwards must come from the load.
    ParamFilterMode = 0;
    ConditionArea& area = open();
    EXPECT_EQ(ParamFilterMode, -1);

    for (int i = 0; i < kCombo1Count; ++i) {
        QComboBox& combo = area.Combo1(i);
        ASSERT_EQ(combo.count(), 26);
        EXPECT_EQ(combo.itemText(0), "前所有期");
        EXPECT_EQ(combo.itemData(0).toInt(), 0);
        EXPECT_EQ(combo.itemText(25), "前250期");
        EXPECT_EQ(combo.itemData(25).toInt(), 250);
        // No item is selected although the list shows a text, so even the first item can still be
        // picked as a change.
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(combo.currentText(), "所有期");
    }
    struct Expect {
        const char* button;
        int index;
        const char *low, *high, *count, *list;
    };
    // Sums 3, 25, 12, 12, 7: 12 leads with two, then 3, 7 and 25 once each, then undrawn values
    // upwards from 4 until there are 15. For Div30 the values 1, 1, 0, 3, 1 give 1, 0, 3, and the
    // count of 3 leaves no place for the undrawn 2.
    const std::vector<Expect> boxes = {
        {"OptSh", -1, "3", "25", "15", " 12 3 7 25 4 5 6 8 9 10 11 13 14 15 16 "},
        {"OptDs", -1, "0", "2", "3", " 2 0 1 "},
        {"Opt3c", 0, "0", "3", "3", " 1 0 3 "},
        {"OptAcz", -1, "0", "99", "5", " "},  // no value in the history: design bounds
        {"Opt5c", 4, "0", "9", "8", " "},
    };
    for (const Expect& e : boxes) {
        const ConditionPage& p = page(e.button, e.index);
        SCOPED_TRACE(p.buttonName().toStdString());
        EXPECT_EQ(area.box(p, p.boxes.low).text(), e.low);
        EXPECT_EQ(area.box(p, p.boxes.high).text(), e.high);
        EXPECT_EQ(area.box(p, p.boxes.count).text(), e.count);
        EXPECT_EQ(area.box(p, p.boxes.list).text(), e.list);
    }
    EXPECT_TRUE(g.dbHistory->hasTable("CsGailvtmp"));
}

TEST_F(Area, AnEmptyHistoryLeavesTheBoundsAsDesignedAndEachListABlank) {
    openHistory();
    ConditionArea& area = open();
    for (const ConditionPage& p : conditionPages()) {
        SCOPED_TRACE(p.buttonName().toStdString());
        EXPECT_EQ(area.box(p, p.boxes.low).text(), p.lowDesign);
        EXPECT_EQ(area.box(p, p.boxes.high).text(), p.highDesign);
        // An open history without draws gives one blank. With no history open the lists keep their
        // empty design text, so the two states can be told apart.
        EXPECT_EQ(area.box(p, p.boxes.list).text(), " ");
    }
}

TEST_F(Area, DesignStatesOfTheModeControls) {
    ConditionArea& area = open();  // no history open: nothing to fill
    EXPECT_TRUE(area.Option22().isChecked());
    EXPECT_FALSE(area.Option36().isChecked());
    EXPECT_FALSE(area.Option21().isChecked());
    EXPECT_EQ(area.Option36().text(), "最值查询（出现概率最大的若干个参数）");
    // The two frames share one place. The lists in Frame10 appear when list search is chosen, so
    // at the start they are hidden.
    EXPECT_TRUE(area.Frame9().isVisible());
    EXPECT_FALSE(area.Frame10().isVisible());
    EXPECT_EQ(area.Combo2().currentText(), "100");
    EXPECT_EQ(area.Combo2().count(), 17);
    EXPECT_EQ(area.Combo2().itemText(16), "05");
    // Indexes 0 and 3 can be checked together because the options of this array form two groups: 0
    // and 1 set keep or exclude, 2 and 3 the order.
    EXPECT_TRUE(area.Option1(0).isChecked());
    EXPECT_TRUE(area.Option1(3).isChecked());
    EXPECT_TRUE(area.Option37(0).isChecked());
    EXPECT_FALSE(area.Check3().isChecked());
    EXPECT_EQ(area.TxtRc(0).text(), "1");
    EXPECT_EQ(area.TxtRc(1).text(), "10");
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(area.ChkBt(k).isChecked());
    for (int i = 4; i <= 9; ++i) EXPECT_TRUE(area.Check2(i).isChecked());
    for (int i : check1Indexes()) {
        EXPECT_FALSE(area.Check1(i).isChecked());
        EXPECT_EQ(area.Check1(i).text(), pageOfCheck1(i)->caption);
    }
    for (const ConditionPage& p : conditionPages()) {
        EXPECT_EQ(area.pageButton(p).text(), p.caption);
        // A page that is not available still shows its button and caption, but the button cannot
        // be pressed.
        EXPECT_EQ(area.pageButton(p).isEnabled(), p.available()) << p.buttonName().toStdString();
        EXPECT_EQ(area.box(p, p.boxes.list).text(), "");  // no history: lists stay as designed
    }
}

TEST_F(Area, RowsOfBothFramesLineUpAndThePeriodListsStandInScreenOrder) {
    ConditionArea& area = open();
    // The list boxes lie over the same area as the bounds frame, so their rows meet those of the
    // page buttons without moving when the mode changes.
    EXPECT_EQ(area.Frame9().geometry(), area.Frame10().geometry());
    EXPECT_EQ(area.Frame9().mapTo(window.get(), QPoint(0, 0)), QPoint(600, 0));  // 9000, 0
    std::vector<std::pair<int, int>> combos;  // (top, index) of the lists in the column
    for (const ConditionPage& p : conditionPages()) {
        const int top = area.box(p, p.boxes.low).y();
        EXPECT_EQ(area.box(p, p.boxes.list).y(), top);
        // Button and box have different parents, so their y values can be compared only after
        // mapping both to the window.
        EXPECT_EQ(area.pageButton(p).mapTo(window.get(), QPoint(0, 0)).y(),
                  area.box(p, p.boxes.low).mapTo(window.get(), QPoint(0, 0)).y());
        combos.push_back({area.Combo1(p.combo1).y(), p.combo1});
    }
    // Sorting the pairs by top edge turns positions into reading order from top to bottom.
    std::sort(combos.begin(), combos.end());
    std::vector<int> order;
    for (const auto& c : combos) order.push_back(c.second);
    // Close to the fill order but not equal to it: on screen 30 stands before 27, while the fill
    // takes it last.
    EXPECT_EQ(order, (std::vector<int>{0,  31, 1,  2,  3,  4,  5,  6,  7,  8,  13, 14, 15, 16,
                                       17, 18, 19, 21, 22, 23, 24, 25, 26, 30, 27, 28, 29}));
}

TEST_F(Area, SearchModeShowsAndHidesTheListBoxes) {
    ConditionArea& area = open();
    press(area.Option36());
    EXPECT_TRUE(area.Option36().isChecked());
    EXPECT_TRUE(area.Frame10().isVisible());
    press(area.Option22());
    EXPECT_FALSE(area.Frame10().isVisible());

    // Changing the mode without a mouse press must show the frame as well, so the display cannot
    // hang on the press alone.
    area.Option36().setChecked(true);  // by code, as a restored condition set does
    EXPECT_TRUE(area.Frame10().isVisible());
    // Disabled by hand so that the check below shows the press on the band option enabling it
    // again.
    area.Combo2().setEnabled(false);
    // A right press runs the area's handling but leaves the radio button unchecked, so list search
    // stays selected while its frame is hidden.
    press(area.Option21(), Qt::RightButton);  // hides, but selects nothing
    EXPECT_FALSE(area.Frame10().isVisible());
    EXPECT_TRUE(area.Option36().isChecked());
    EXPECT_TRUE(area.Combo2().isEnabled());

    // The focus leaving the list option hides the list boxes unless it is selected.
    area.Frame10().show();
    // The event is sent straight to the option, so the reaction to losing the focus is tested
    // without moving it. Option36 is still checked the first time, so the frame stays.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&area.Option36(), &out);
    EXPECT_TRUE(area.Frame10().isVisible());
    press(area.Option21());
    // Shown again by hand, as pressing the band option has just hidden it. Now the option is not
    // selected, and the same event hides the frame.
    area.Frame10().show();
    QCoreApplication::sendEvent(&area.Option36(), &out);
    EXPECT_FALSE(area.Frame10().isVisible());
}

// The mode is -1 for keep and 0 for exclude. Mouse, code and keyboard each change it once here, so
// no way of switching can leave it behind.
TEST_F(Area, TheModeAlwaysFollowsKeep) {
    ConditionArea& area = open();
    press(area.Option1(1));
    EXPECT_EQ(ParamFilterMode, 0);
    area.Option1(0).setChecked(true);  // by code
    EXPECT_EQ(ParamFilterMode, -1);
    area.Option1(1).setFocus();
    QTest::keyClick(&area.Option1(1), Qt::Key_Space);  // by keyboard
    EXPECT_EQ(ParamFilterMode, 0);
    area.Option1(3).setChecked(false);
    area.Option1(2).setChecked(true);  // the order option of the number filters is apart
    EXPECT_EQ(ParamFilterMode, 0);
}

TEST_F(Area, KeyFilterOnTheBoxesItNames) {
    ConditionArea& area = open();
    struct Case {
        QLineEdit* box;
        bool filtered;
    };
    const ConditionPage& csq = page("OptCsq");
    // Boxes of several pages and a row count box take the filter, while two pages' boxes are left
    // free, so that a filter put on everything would fail as well.
    const std::vector<Case> cases = {
        {&area.box(page("OptDs"), 0), true},
        {&area.box(page("Opt3c", 2), 11), true},
        {&area.box(page("OptW", 1), 15), true},
        {&area.TxtRc(0), true},
        {&area.box(csq, 0), false},
        {&area.box(page("OptJot"), 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->clear();
        c.box->setFocus();
        // Cleared for each box, since the beeps are counted per box.
        ui.beeps = 0;
        QTest::keyClicks(c.box, "12.5 3");
        EXPECT_EQ(c.box->text(), "12.5 3");
        // Three refused characters and then Return make the 4 beeps of a filtered box. An
        // unfiltered box takes the characters and stays silent at Return.
        QTest::keyClicks(c.box, "a-,");
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(c.box->text(), c.filtered ? "12.5 3" : "12.5 3a-,");
        EXPECT_EQ(ui.beeps, c.filtered ? 4 : 0);
        // Editing keys pass the filter: Backspace takes the 3 away and leaves the blank before it.
        QTest::keyClick(c.box, Qt::Key_Backspace);
        EXPECT_EQ(c.box->text(), c.filtered ? "12.5 " : "12.5 3a-");
    }
}

// A newcomer clicks into a bound and types the new one: the click selects the value, so the
// digits replace it rather than join it. A list is added to; a second click puts the cursor.
TEST_F(Area, AClickIntoABoundOrACountSelectsItsValue) {
    ConditionArea& area = open();
    // A box gets the keyboard focus just in an active window, so the test waits for that first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const ConditionPage& sum = page("OptSh");
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    };
    // A bound or count is replaced by what is typed. The list already holds 3, so typing 4 gives
    // 34.
    const std::vector<Case> cases = {
        {&area.box(sum, sum.boxes.low), "10", "10"},
        {&area.box(sum, sum.boxes.high), "17", "17"},
        {&area.TxtRc(1), "5", "5"},
        {&area.box(sum, sum.boxes.list), "4", "34"},
    };
    area.box(sum, sum.boxes.list).setText("3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // The selection belongs to the click that brings the focus in, so a box that already had
        // it would prove nothing.
        ASSERT_FALSE(c.box->hasFocus());
        // Clicks to the right of the digits: without the selection the cursor would stand at the
        // end and the typed digits would be added.
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(c.box->width() - 3, 5));
        ASSERT_TRUE(c.box->hasFocus());
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.shown);
    }
    QLineEdit& high = area.box(sum, sum.boxes.high);
    // The first click selects the 17 and the second drops the selection and sets the cursor at the
    // end, so 5 makes 175.
    QTest::mouseClick(&high, Qt::LeftButton, {}, QPoint(high.width() - 3, 5));
    QTest::mouseClick(&high, Qt::LeftButton, {}, QPoint(high.width() - 3, 5));
    QTest::keyClicks(&high, "5");
    EXPECT_EQ(high.text(), "175");
}

// The first click since a bound lost the keys selects its value, whatever gave them back before
// the click: its window coming back from another, a dialog closing, the program. Once the player
// has typed in the box, or chose it with Tab (which selects by itself), a click puts the cursor.
TEST_F(Area, AClickSelectsABoundUntilThePlayerWorkedInIt) {
    ConditionArea& area = open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const ConditionPage& sum = page("OptSh");
    QLineEdit& low = area.box(sum, sum.boxes.low);
    QLineEdit& high = area.box(sum, sum.boxes.high);
    QWidget other;  // another program's window, say
    // Gives the keys to a second top-level window and takes them back, waiting each time, because
    // activation is not immediate.
    const auto comeBackFromAnotherWindow = [&] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    };
    const auto type = [&] { QTest::keyClicks(&high, "2"); };
    // Each case runs its step after a first click into the high bound. The flag says whether the
    // next click should select the value again.
    struct Case {
        const char* path;
        std::function<void()> before;  // with the keys in the high bound
        bool selects;
    };
    const std::vector<Case> cases = {
        {"a click into another box first", [&] { QTest::mouseClick(&low, Qt::LeftButton); }, true},
        {"typed in it", type, false},
        {"back from another window", comeBackFromAnotherWindow, true},
        {"back from another window, typed since",
         [&] {
             comeBackFromAnotherWindow();
             type();
         },
         false},
        {"a dialog closed",
         [&] {
             QDialog dialog(window.get());
             // open() returns at once, unlike exec(), so the test can wait for the dialog to take
             // the focus and then close it itself.
             dialog.open();
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
             dialog.reject();
             window->activateWindow();  // as a window manager does; offscreen has none
             ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
         },
         true},
        {"the program gave it the keys",
         [&] {
             // Focus moved by code and not by a click: the next click still counts as the first
             // one.
             low.setFocus();
             high.setFocus();
         },
         true},
        {"Tab into it",
         [&] {
             low.setFocus();
             // Tab selects the text by itself, so the click that follows must put the cursor and
             // not select again.
             QTest::keyClick(&low, Qt::Key_Tab);
             ASSERT_TRUE(high.hasFocus());
         },
         false},
        {"a pop-up menu closed after typing",
         [&] {
             type();
             // The events carry the pop-up reason, as when a context menu opens and closes. That
             // loss does not start over: the player has typed, so a click still puts the cursor.
             QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
             QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
             QApplication::sendEvent(&high, &out);
             QApplication::sendEvent(&high, &in);
         },
         false},
    };
    const QPoint rightOfDigits(high.width() - 3, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Every case starts from 17 and one click, whatever the case before left in the box.
        high.setText("17");
        high.setFocus();
        QTest::mouseClick(&high, Qt::LeftButton, {}, rightOfDigits);
        c.before();
        // Read after the step, which may have typed into the box: without a selection the 5 is
        // added to whatever stands there now.
        const QString before = high.text();
        QTest::mouseClick(&high, Qt::LeftButton, {}, rightOfDigits);
        ASSERT_TRUE(high.hasFocus());
        QTest::keyClicks(&high, "5");
        EXPECT_EQ(high.text(), c.selects ? "5" : before + "5");
    }

    // Back from another window, a drag still selects its part and a double click a word.
    const auto at = [&](int position) {
        high.setCursorPosition(position);
        return high.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    };
    high.setText("17");
    comeBackFromAnotherWindow();
    // Both points are taken before the press, because at() moves the cursor and would disturb a
    // drag already begun.
    const QPoint from = at(0), to = at(1);
    QTest::mousePress(&high, Qt::LeftButton, {}, from);
    QTest::mouseMove(&high, to);
    QTest::mouseRelease(&high, Qt::LeftButton, {}, to);
    // The drag covers the first digit of 17. Selecting the whole value at the release would undo
    // the player's own choice.
    EXPECT_EQ(high.selectedText(), "1");
    high.setText("12 17");
    comeBackFromAnotherWindow();
    // Position 4 lies between the 1 and the 7, inside the second word.
    const QPoint inTheSeventeen = at(4);
    QTest::mouseClick(&high, Qt::LeftButton, {}, inTheSeventeen);
    // The click before it selects the whole text, and the double click has to narrow that to the
    // word under the pointer.
    QTest::mouseDClick(&high, Qt::LeftButton, {}, inTheSeventeen);
    QTest::mouseRelease(&high, Qt::LeftButton, {}, inTheSeventeen);
    EXPECT_EQ(high.selectedText(), "17");
}

TEST_F(Area, PressingAPageFiltersWithAnyButtonAndNamesTheGridColumn) {
    ConditionArea& area = open();
    const ConditionPage& ds = page("OptDs");
    area.box(ds, 0).setText("1");
    area.box(ds, 1).setText("2");
    press(area.pageButton(ds), Qt::RightButton);
    // A digit is big from 5 up, so half of them are. One or two big digits of three make 6 of 8
    // equal cases, 750 of the 1000 rows.
    EXPECT_EQ(countIn(), 750);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the pointer is back to the default
    EXPECT_EQ(window->windowTitle(), "合计：750注（每页至多显示10000注）：");
    EXPECT_EQ(gridTitle(4), "大数个数");
    EXPECT_EQ(area.pageButton(ds).palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // List mode, exclude, the remainder-2 page with only position 3 ticked.
    press(area.Option36());
    press(area.Option1(1));
    // With positions 1 and 2 unticked, the page looks at position 3 alone, so its count is 0 or 1.
    area.ChkBt(1).setChecked(false);
    area.ChkBt(2).setChecked(false);
    const ConditionPage& r2 = page("Opt3c", 2);
    area.box(r2, r2.boxes.list).setText("1");
    press(area.pageButton(r2), Qt::MiddleButton);
    // This row passed the first page, so its reason must come from the second one.
    const int out = idxOf(5, 4, 2);  // 1 big digit, 2 in position 3
    EXPECT_EQ(row(out).reason, "除3余2个数大小:1 排除1");
    EXPECT_EQ(gridTitle(4), "除3余2");
    // The digits 2, 5 and 8 leave remainder 2, which is 3 of 10. The 750 rows hold each third
    // digit 75 times, so excluding a count of 1 removes 225 and leaves 525.
    EXPECT_EQ(countIn(), 750 - 750 * 3 / 10);
    // Each press made its own undo point, so one step back restores the result of the first page
    // and not the full table.
    window->cmdRetn_Click();  // undo takes back the last page only
    EXPECT_EQ(countIn(), 750);
}

TEST_F(Area, IntegratedFilterShiftCountsWithoutRefreshOrUndoPoint) {
    ConditionArea& area = open();
    const QString title = window->windowTitle();
    const ConditionPage& js = page("OptJs");
    area.box(js, 0).setText("0");
    area.box(js, 1).setText("0");
    // With this shift value the press adds to Errnum and writes the reason, but takes no row out,
    // so all 1000 stay in.
    area.Page_MouseDown(js, 1, IntegratedFilterShift);
    EXPECT_EQ(countIn(), 1000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Rows outside the range count as errors. Without an odd digit there are 5 x 5 x 5 = 125 rows,
    // so 875 lie outside 0 to 0.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 1").toInt(), 875);
    EXPECT_EQ(row(idxOf(1, 2, 4)).reason, "奇数个数大小:1 保留0~0");
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(area.pageButton(js).palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The integrated filter's own mode: exclude counts the rows inside the range.
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    // The mode comes as an argument here, so the keep option still checked in the window has no
    // say. The counters were reset first, or the 875 from before would mix in.
    EXPECT_TRUE(area.countPage(js, false));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 1").toInt(), 125);
    // A copy, so that clearing its computation leaves the shared page table as it is.
    ConditionPage blank = page("OptSh");
    blank.compute = nullptr;
    EXPECT_FALSE(area.countPage(blank, true));  // a page without its computation counts nothing
}

TEST_F(Area, AFailedRunSaysSoAndChangesNothing) {
    ConditionArea& area = open();
    // Without the table the run fails in the database, after the pointer has been changed. Both
    // ways in, the press and countPage, must restore it.
    db().exec("DROP TABLE [zuhe]");
    press(area.pageButton(page("OptDs")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "数据库错误");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Reports the failure through its result, so that a caller running several pages can stop.
    EXPECT_FALSE(area.countPage(page("OptJs"), true));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
