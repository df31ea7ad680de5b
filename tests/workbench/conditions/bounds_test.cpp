// Automatic bounds from a period pick: the draws a period means, the pages each period list
// serves, what the boxes receive in range, band and list search, every page at once, and the
// period lists of a loaded window at work.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "conditions_fixture.h"
#include "support/history_fixture.h"
#include "workbench/conditions/bound_statistics.h"
#include "workbench/conditions/bounds_handlers.h"
#include "workbench/conditions/bounds_period.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The start is the draw count less the period, and the draws used are those with a larger Idx: 100
// - 30 = 70 means draws 71 to 100. Period 0 starts at 0, since 100 - 0 would leave no draw. A
// period longer than the history gives a negative start, which is kept as it is and takes in every
// draw.
TEST(BoundPeriods, StartIndexAndSearchMode) {
    struct Case {
        int period, drawCount, start;
    };
    for (const Case& c : std::vector<Case>{{0, 100, 0},
                                           {30, 100, 70},
                                           {250, 120, -130},
                                           {10, 0, -10},
                                           {0, 0, 0},
                                           {250, 4096, 3846}})
        EXPECT_EQ(periodStart(c.period, c.drawCount), c.start) << c.period << " " << c.drawCount;
    EXPECT_EQ(boundSearch(false, false), BoundSearch::Range);
    EXPECT_EQ(boundSearch(false, true), BoundSearch::Band);
    EXPECT_EQ(boundSearch(true, false), BoundSearch::List);
    EXPECT_EQ(boundSearch(true, true), BoundSearch::List);  // list search wins over the band
}

TEST(BoundPeriods, EachListServesItsPageAndTheAllPagesListEveryPageInFillOrder) {
    // Indexes without a page give an empty list instead of failing, so a pick in such a list does
    // nothing.
    for (int i : {-1, 9, 10, 11, 12, 32}) EXPECT_TRUE(pagesOfPeriodList(i).empty()) << i;
    std::vector<int> order;
    for (const ConditionPage* page : pagesOfPeriodList(kAllPagesCombo1))
        order.push_back(page->combo1);
    // The order matters and is not numeric: 31 comes second and 30 last. The scratch table keeps
    // the counts of whichever page is filled last, so a change of order changes what it holds.
    EXPECT_EQ(order, (std::vector<int>{0,  31, 1,  2,  3,  4,  5,  6,  7,  8,  13, 14, 15, 16,
                                       17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    struct Case {
        int combo1;
        const char* boxName;
        int low, high, count, list;
        const char *listColumn, *rangeColumn;
    };
    // The four numbers are the item indexes of a page's low, high, count and list boxes. Pages can
    // share a box name and differ by these indexes, so a wrong one would write into another page's
    // box.
    const std::vector<Case> cases = {
        {0, "txtSh", 0, 1, 2, 3, "Sumnum", "Sumnum"},
        {31, "txtShgw", 0, 1, 2, 3, "Sumgwnum", "Sumgwnum"},
        {7, "txtW", 2, 3, 22, 15, "fig2", "fig2"},
        {16, "txt5c", 6, 7, 18, 13, "ZnumX", "ZnumX"},
        {21, "txt3c", 4, 5, 11, 8, "Div32", "Div32"},
        {26, "txtZf", 0, 1, 2, 3, "intZfnum", "intzfnum"},
        {30, "txtYlZf", 0, 1, 2, 3, "YlZfnum", "YlZfnum"},
    };
    for (const Case& c : cases) {
        const std::vector<const ConditionPage*> pages = pagesOfPeriodList(c.combo1);
        ASSERT_EQ(pages.size(), 1u) << c.combo1;
        const ConditionPage& p = *pages[0];
        EXPECT_EQ(p.boxes.name, c.boxName);
        EXPECT_EQ(std::vector<int>({p.boxes.low, p.boxes.high, p.boxes.count, p.boxes.list}),
                  std::vector<int>({c.low, c.high, c.count, c.list}))
            << c.combo1;
        EXPECT_EQ(p.listColumn, c.listColumn);
        EXPECT_EQ(p.rangeColumn, c.rangeColumn);
    }
}

// Free-standing boxes of the pages, made with their design texts on first use.
class PageBoxes {
  public:
    // Makes a box at its first use and hands out the same one afterwards, so a text or enabled
    // state set by a test is what the fill later sees. The map holds pointers, so a reference
    // stays good as long as the PageBoxes does.
    QLineEdit& operator()(const ConditionPage& page, int item) {
        std::unique_ptr<QLineEdit>& box = boxes_[page.boxName(item)];
        if (!box) box = std::make_unique<QLineEdit>(designText(page, item));
        return *box;
    }
    QString bounds(const ConditionPage& page) {
        return (*this)(page, page.boxes.low).text() + "|" + (*this)(page, page.boxes.high).text();
    }
    QString list(const ConditionPage& page) { return (*this)(page, page.boxes.list).text(); }
    // The returned function refers to this object and must not outlive it.
    PageBox access() {
        return [this](const ConditionPage& page, int item) -> QLineEdit& {
            return (*this)(page, item);
        };
    }

  private:
    // Gives a new box the text it has in the design. A list gets "old" instead, a text no fill
    // produces, so a test can tell a list left alone from one filled with nothing.
    static QString designText(const ConditionPage& page, int item) {
        if (item == page.boxes.low) return page.lowDesign;
        if (item == page.boxes.high) return page.highDesign;
        if (item == page.boxes.count) return page.countDesign;
        return QStringLiteral("old");  // a list the fill must replace or leave
    }
    std::map<QString, std::unique_ptr<QLineEdit>> boxes_;
};

// Runs the fills on free-standing boxes, without a window, which keeps the choice of draws and the
// writing apart from the handling of picks.
class PeriodFill : public ConditionsTest {
  protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        openHistory();
    }
    Database& history() { return *g.dbHistory; }

    // Fills the pages served by the list and returns those that were skipped. The draw count is
    // read from g at the call, so it must be set before.
    std::vector<const ConditionPage*> fill(int combo1, BoundSearch search, int period,
                                           std::optional<int16_t> percent = {}) {
        return fillPeriodBounds(history(), pagesOfPeriodList(combo1), {search, period, percent},
                                g.DrawCount, boxes.access());
    }

    // The first `draws` draws of the shared history, derived into every statistic column.
    void storeDraws(int draws) {
        // Storing the draws also updates g.DrawCount, which the check confirms. Tests that insert
        // with addDraws set it themselves.
        storeFixtureDraws(history(), nullptr,
                          readFixtureDraws(history4096(LOTTO3D_FIXTURES), draws));
        ASSERT_EQ(g.DrawCount, draws);
    }

    // Works out the expected bounds with plain SQL, independent of the code under test. The
    // comparison is strict: 70 starts at draw 71.
    QString minMax(const QString& column, int fromIdx) {
        QSqlQuery q = history().exec(
            QString("SELECT MIN([%1]), MAX([%1]) FROM [fig] WHERE [Idx] > ?").arg(column),
            {fromIdx});
        q.next();
        return q.value(0).toString() + "|" + q.value(1).toString();
    }

    PageBoxes boxes;
};

TEST_F(PeriodFill, ThePeriodChoosesTheDrawsAndTheModeWhatTheBoxesReceive) {
    std::vector<int> values;
    for (int i = 1; i <= 100; ++i) values.push_back(i);
    addDraws("Sumnum", values);
    // The period counts back from this number, so it has to match the draws just added.
    g.DrawCount = 100;
    const ConditionPage& sh = page("OptSh");
    struct Case {
        BoundSearch search;
        int period;
        std::optional<int16_t> percent;
        const char* bounds;
    };
    // The second case passes a percentage in range search and expects it to have no effect.
    const std::vector<Case> cases = {
        {BoundSearch::Range, 0, {}, "1|100"},
        {BoundSearch::Range, 30, 50, "71|100"},      // draws 71 to 100
        {BoundSearch::Range, 250, {}, "1|100"},      // longer than the history: every draw
        {BoundSearch::Band, 30, 50, "78.25|92.75"},  // mean 85.5, h = 29 / 200 x 50
        {BoundSearch::Band, 30, {}, "85.5|85.5"},    // no percentage: the mean twice
    };
    for (const Case& c : cases) {
        // The same boxes serve all cases, so each fill must overwrite the bounds of the one
        // before. The list stays "old" because range and band search do not write it.
        EXPECT_TRUE(fill(0, c.search, c.period, c.percent).empty());
        EXPECT_EQ(boxes.bounds(sh), c.bounds) << c.period;
        EXPECT_EQ(boxes.list(sh), "old");
    }
    // The number of values is read from the page's count box at the fill. Draws 91 to 100 hold ten
    // different values once each, so the tie is broken upwards and the list starts at 91.
    boxes(sh, sh.boxes.count).setText("3");
    fill(0, BoundSearch::List, 10);
    EXPECT_EQ(boxes.list(sh), " 91 92 93 ");
    EXPECT_EQ(boxes.bounds(sh), "85.5|85.5");  // list search leaves the bounds
}

TEST_F(PeriodFill, EveryPageAtOnceInRangeSearchFromItsOwnColumn) {
    storeDraws(100);
    const std::vector<const ConditionPage*> pages = pagesOfPeriodList(kAllPagesCombo1);
    EXPECT_TRUE(fill(kAllPagesCombo1, BoundSearch::Range, 30).empty());
    for (const ConditionPage* p : pages) {
        SCOPED_TRACE(p->buttonName().toStdString());
        // Period 30 of 100 draws starts at 70. Comparing each page with its own rangeColumn
        // catches a page filled from a neighbour's column.
        EXPECT_EQ(boxes.bounds(*p), minMax(p->rangeColumn, 70));
        EXPECT_EQ(boxes.list(*p), "old");
    }
    // Period 0 takes every draw, so the expected band is computed from start 0.
    fill(kAllPagesCombo1, BoundSearch::Band, 0, 100);
    for (const ConditionPage* p : pages) {
        const auto band = columnBounds(history(), true, p->rangeColumn, 0, 100);
        EXPECT_EQ(boxes.bounds(*p), band->low + "|" + band->high) << p->buttonName().toStdString();
    }
}

TEST_F(PeriodFill, EveryPageAtOnceInListSearchWithItsOwnCount) {
    storeDraws(100);
    const ConditionPage &sh = page("OptSh"), &shgw = page("OptShgw"), &ds = page("OptDs");
    // Three unusual counts: 2.5 rounds to 2 values, an empty box counts as 0 and gives a blank
    // list, and 99999 gives no count.
    boxes(sh, sh.boxes.count).setText("2.5");
    boxes(shgw, shgw.boxes.count).setText("");
    boxes(ds, ds.boxes.count).setText("99999");  // no 16-bit count: the page is left alone
    const std::vector<const ConditionPage*> skipped = fill(kAllPagesCombo1, BoundSearch::List, 30);
    // A skipped page is returned to the caller and does not stop the pages after it: the loop
    // below finds them filled.
    EXPECT_EQ(skipped, std::vector<const ConditionPage*>{&ds});
    EXPECT_EQ(boxes.list(ds), "old");
    EXPECT_EQ(boxes.list(shgw), " ");
    EXPECT_EQ(boxes.list(sh).split(' ', Qt::SkipEmptyParts).size(), 2);
    for (const ConditionPage* p : pagesOfPeriodList(kAllPagesCombo1)) {
        if (p == &ds) continue;
        SCOPED_TRACE(p->buttonName().toStdString());
        // The dereference needs a readable count. The one page without one was passed over above.
        const int16_t count = *listCount(boxes(*p, p->boxes.count).text());
        EXPECT_EQ(boxes.list(*p), topValues(history(), count, p->listColumn, 70));
        // List search writes the list box alone, so the bounds still show their design texts.
        EXPECT_EQ(boxes.bounds(*p), p->lowDesign + "|" + p->highDesign);
    }
    // The scratch table holds the last page's counts: the omission-span page is filled last.
    fill(kAllPagesCombo1, BoundSearch::List, 30);
    // Each of the 30 draws of the period counts once, so the counts add up to 30. The fill was
    // repeated so that the table is its work and not that of the topValues calls in the loop.
    EXPECT_EQ(history().scalar("SELECT SUM([gailv]) FROM [CsGailvtmp]").toInt(), 30);
    EXPECT_EQ(history().scalar("SELECT MIN([Number]) FROM [CsGailvtmp]").toString(),
              minMax("YlZfnum", 70).section('|', 0, 0));
}

TEST_F(PeriodFill, AnEmptyHistoryKeepsTheBoundsAndListsABlank) {
    // With no draw there is no minimum or mean, so both searches leave the bounds alone even
    // though a percentage is given.
    for (BoundSearch search : {BoundSearch::Range, BoundSearch::Band}) {
        fill(kAllPagesCombo1, search, 10, 100);
        for (const ConditionPage& p : conditionPages())
            EXPECT_EQ(boxes.bounds(p), p.lowDesign + "|" + p.highDesign);
    }
    // List search does write without a draw: the result is one blank, and no page counts as
    // skipped because the counts were readable.
    EXPECT_TRUE(fill(kAllPagesCombo1, BoundSearch::List, 0).empty());
    for (const ConditionPage& p : conditionPages()) EXPECT_EQ(boxes.list(p), " ");
}

TEST_F(PeriodFill, ADisabledLowBoxKeepsBothBoundsADisabledHighBoxDoesNot) {
    addDraws("Bignum", {1, 3, 2});
    g.DrawCount = 3;
    const ConditionPage& ds = page("OptDs");
    // The low box is the switch for both bounds. The last part shows that the high box is none: it
    // is written even while disabled.
    boxes(ds, ds.boxes.low).setEnabled(false);
    for (BoundSearch search : {BoundSearch::Range, BoundSearch::Band}) {
        fill(1, search, 0, 100);
        EXPECT_EQ(boxes.bounds(ds), "0|9");
    }
    boxes(ds, ds.boxes.low).setEnabled(true);
    boxes(ds, ds.boxes.high).setEnabled(false);
    fill(1, BoundSearch::Range, 0);
    EXPECT_EQ(boxes.bounds(ds), "1|3");
}

// The scratch table is a side effect of a fill: when every write to it is refused, the boxes
// are filled as without the refusal and the user hears of it once, not once per page.
TEST_F(PeriodFill, ARefusedScratchWriteStillFillsEveryListAndIsToldOnce) {
    storeDraws(100);
    // Two routes fill the lists, the one used at opening and a period pick. Both must cope with a
    // scratch table that cannot be written.
    const std::vector<std::pair<const char*, std::function<void(PageBoxes&)>>> fills = {
        {"opening", [&](PageBoxes& b) { fillBoxesFromEveryDraw(history(), b.access()); }},
        {"period pick",
         [&](PageBoxes& b) {
             fillPeriodBounds(history(), pagesOfPeriodList(kAllPagesCombo1),
                              {BoundSearch::List, 30, {}}, g.DrawCount, b.access());
         }},
    };
    for (const auto& [name, fill] : fills) {
        SCOPED_TRACE(name);
        // The same fill runs twice, first with writing allowed and then refused, on separate
        // boxes, so that the texts can be compared page by page.
        PageBoxes expected, refused;
        for (const ConditionPage& p : conditionPages())
            for (PageBoxes* b : {&expected, &refused}) (*b)(p, p.boxes.count).setText("3");
        fill(expected);
        // Proves that the fill does write the scratch table when it may; otherwise the refusal
        // below would test nothing.
        ASSERT_GT(history().scalar("SELECT SUM([gailv]) FROM [CsGailvtmp]").toInt(), 0);
        history().exec("DELETE FROM [CsGailvtmp]");
        // A marker row that no count could produce. If it is still the sole row at the end, the
        // refused fill changed nothing in the table.
        history().exec("INSERT INTO [CsGailvtmp] VALUES(-1, -1)");
        ui.messages.clear();

        history().exec("PRAGMA query_only = ON");  // every write of the connection is refused
        fill(refused);
        // Has to be lifted before the next round, which clears the table and writes to it again.
        history().exec("PRAGMA query_only = OFF");
        for (const ConditionPage& p : conditionPages()) {
            SCOPED_TRACE(p.buttonName().toStdString());
            // Checked apart from the comparison, because two lists that were both left alone would
            // also be equal.
            EXPECT_NE(refused.list(p), "old");
            EXPECT_EQ(refused.list(p).toStdString(), expected.list(p).toStdString());
            EXPECT_EQ(refused.bounds(p).toStdString(), expected.bounds(p).toStdString());
        }
        // Stops the test when there is no message, since the next line reads the first one.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith("统计临时表无法写入"))
            << ui.messages[0].text.toStdString();
        EXPECT_EQ(history().scalar("SELECT SUM([Number]) FROM [CsGailvtmp]").toInt(), -1);
    }
}

// The period lists of a loaded window.
class PeriodLists : public PeriodFill {
  protected:
    // The order counts: the area and the bounds handlers are registered and the draws stored
    // before the window loads, because loading creates the panel and fills its boxes from the
    // history.
    void SetUp() override {
        PeriodFill::SetUp();
        registerConditionArea();
        registerAutomaticBounds();
        storeDraws(100);
        window = loadWorkbench(WorkbenchRole::GAganMB);
        area = window->panel<ConditionArea>();
        ASSERT_TRUE(area);
    }
    // Destroys the window while the fixture is still set up. Left to the destructor, it would go
    // after the base TearDown.
    void TearDown() override {
        window.reset();
        PeriodFill::TearDown();
    }

    // The user picks the item of the period in Combo1(index).
    void pick(int index, int period) {
        // Looks the item up by its stored period, not its text. The signal is emitted by hand
        // because Qt sends activated for a user's choice and not for setCurrentIndex.
        QComboBox& list = area->Combo1(index);
        const int item = list.findData(period);
        list.setCurrentIndex(item);
        emit list.activated(item);
    }
    QString bounds(const ConditionPage& p) {
        return area->box(p, p.boxes.low).text() + "|" + area->box(p, p.boxes.high).text();
    }
    // Takes the four texts of each page in a fixed order, so two snapshots can be compared as a
    // whole.
    QStringList allTexts() {
        QStringList texts;
        for (const ConditionPage& p : conditionPages())
            for (int item : {p.boxes.low, p.boxes.high, p.boxes.count, p.boxes.list})
                texts << area->box(p, item).text();
        return texts;
    }

    std::unique_ptr<GAgan> window;
    ConditionArea* area = nullptr;
};

TEST_F(PeriodLists, APickFillsItsPagesAndTouchesNoOtherList) {
    const ConditionPage &sh = page("OptSh"), &shgw = page("OptShgw");
    pick(kAllPagesCombo1, 30);
    // Start 70 again: the last 30 of the 100 stored draws.
    for (const ConditionPage& p : conditionPages())
        EXPECT_EQ(bounds(p), minMax(p.rangeColumn, 70)) << p.buttonName().toStdString();
    // Item 3 is period 30, as the items go up by 10 from 0. The other lists keep -1: filling their
    // pages does not make them show the period.
    for (int i = 0; i < kCombo1Count; ++i)
        EXPECT_EQ(area->Combo1(i).currentIndex(), i == kAllPagesCombo1 ? 3 : -1) << i;

    pick(0, 0);  // the digit-sum page alone, over every draw
    EXPECT_EQ(bounds(sh), minMax("Sumnum", 0));
    // The neighbouring page still has its bounds from the pick for all pages, and that list still
    // shows 30.
    EXPECT_EQ(bounds(shgw), minMax("Sumgwnum", 70));
    EXPECT_EQ(area->Combo1(kAllPagesCombo1).currentData().toInt(), 30);

    const QStringList before = allTexts();
    // These four lists serve no page, so picking in them must leave all boxes as they were.
    for (int i = 9; i <= 12; ++i) pick(i, 10);
    EXPECT_EQ(allTexts(), before);
}

TEST_F(PeriodLists, TheModeAndTheBandPercentageAreReadAtThePick) {
    const ConditionPage& shgw = page("OptShgw");
    area->Option21().setChecked(true);
    // Typed into the editable list, not chosen from it: the text is what counts, and "05" is read
    // as 5.
    area->Combo2().setEditText("05");
    pick(31, 0);
    const auto band = columnBounds(history(), true, "Sumgwnum", 0, 5);
    EXPECT_EQ(bounds(shgw), band->low + "|" + band->high);

    // The mode changes between two picks in the same list, so a mode remembered from the first
    // pick would show here. Period 10 starts at 90.
    area->Option36().setChecked(true);
    area->box(shgw, shgw.boxes.count).setText("2");
    pick(31, 10);
    EXPECT_EQ(area->box(shgw, shgw.boxes.list).text(), topValues(history(), 2, "Sumgwnum", 90));
    EXPECT_EQ(bounds(shgw), band->low + "|" + band->high);
    EXPECT_EQ(ui.beeps, 0);

    const QString list = area->box(shgw, shgw.boxes.list).text();
    // Above the 16-bit limit of 32767: the pick leaves the old list in place and answers with one
    // beep. The readable counts before it gave none.
    area->box(shgw, shgw.boxes.count).setText("40000");
    pick(31, 0);
    EXPECT_EQ(area->box(shgw, shgw.boxes.list).text(), list);
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(PeriodLists, OnlyAUsersPickFills) {
    const ConditionPage& ds = page("OptDs");
    area->box(ds, ds.boxes.low).setText("x");
    // Setting the index moves the list without sending activated, so the "x" in the low box has to
    // survive.
    area->Combo1(1).setCurrentIndex(3);  // set by code: no pick
    EXPECT_EQ(area->box(ds, ds.boxes.low).text(), "x");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Starts one item above period 30, so that a single Down key lands on it. A key is a user's
    // choice and does send activated.
    area->Combo1(1).setCurrentIndex(2);
    QTest::keyClick(&area->Combo1(1), Qt::Key_Down);  // the user moves to 前30期
    EXPECT_EQ(area->Combo1(1).currentData().toInt(), 30);
    EXPECT_EQ(bounds(ds), minMax("Bignum", 70));
}

}  // namespace
