// The previous-draw pages: repeats, same big/small, same parity and same rise/fall against the
// latest draw (g.DrawDigits at g.DrawCount), over the ticked positions; with every position
// ticked each equals the statistic the history would derive for the combination as the next
// draw. An empty history compares with 0 0 0. Filter, count and export runs of the rule.
#include "workbench/conditions/previous_draw_pages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "conditions_fixture.h"
#include "history/draw_record.h"
#include "workbench/combination_model.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filter_state.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

namespace {

// The order matters: the test over every row uses the same index to pick the matching history
// statistic.
const char* const kPages[] = {"OptCsq", "OptDxt", "OptJot", "OptSjt"};

class PreviousDraw : public ConditionsTest {
  protected:
    // The history's draws, oldest first; the last one is the latest.
    static void setHistory(const std::vector<DrawTriple>& draws) {
        // Draws are stored from row 1, so the count is also the row number of the latest draw.
        // Rows above the count keep what they held, which the tests on deleted draws make use of.
        g.DrawCount = int16_t(draws.size());
        for (size_t n = 0; n < draws.size(); ++n)
            g.DrawDigits[n + 1] = {int32_t(2024001 + n), draws[n][0], draws[n][1], draws[n][2]};
    }

    // The page computes the whole table, but just one combination's value is returned. The 99
    // written first lies outside the possible counts 0 to 3, so finding it afterwards means the
    // page wrote nothing.
    int valueOf(const char* button, std::array<int, 3> d, std::array<int, 3> weights) {
        PageInputs in;
        in.weights = weights;
        const ConditionPage& p = page(button);
        db().exec("UPDATE [zuhe] SET [canshu] = 99");  // whatever a page left before
        p.compute(db(), "[zuhe]", p, in);
        return row(idxOf(d[0], d[1], d[2])).canshu;
    }

    // Meant to be read after valueOf, whose values stay in the table.
    int rowsWithValue(int value) {
        return db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [canshu] = ?", {value}).toInt();
    }
};

// The weights are the position ticks, and value is the count expected for the combination against
// the latest draw.
struct Case {
    const char* button;
    DrawTriple latest;
    std::array<int, 3> weights;
    std::array<int, 3> combination;
    int value;
};

TEST_F(PreviousDraw, CompareTheTickedPositionsWithTheLatestDraw) {
    const std::array<int, 3> all{1, 1, 1}, ends{1, 0, 1};
    // Repeats count by place: 4 8 3 shares all its digits with 3 8 4, yet just the 8 stands in its
    // position, so the value is 1. Rise and fall compare neighbouring ticked positions, and an
    // equal pair is a direction too: 6 6 0 matches 5 5 2 in both pairs, while 6 7 0 matches in the
    // fall alone. With the middle unticked one pair is left, so 5 0 5 against 4 7 4 gives 1.
    const std::vector<Case> cases = {
        {"OptCsq", {3, 8, 4}, all, {3, 8, 4}, 3},
        {"OptCsq", {3, 8, 4}, all, {3, 1, 4}, 2},
        {"OptCsq", {3, 8, 4}, all, {4, 8, 3}, 1},
        {"OptCsq", {3, 8, 4}, all, {8, 4, 3}, 0},
        {"OptCsq", {3, 8, 4}, ends, {3, 8, 4}, 2},
        {"OptCsq", {3, 8, 4}, ends, {2, 8, 7}, 0},
        {"OptCsq", {3, 8, 4}, {0, 1, 0}, {1, 8, 1}, 1},
        {"OptCsq", {5, 5, 5}, all, {5, 0, 5}, 2},
        {"OptCsq", {3, 8, 4}, {0, 0, 0}, {3, 8, 4}, 0},
        {"OptDxt", {4, 5, 4}, all, {3, 6, 1}, 3},  // 4 is small, 5 big
        {"OptDxt", {4, 5, 4}, all, {5, 4, 9}, 0},
        {"OptDxt", {4, 5, 4}, all, {4, 5, 5}, 2},
        {"OptDxt", {3, 8, 4}, ends, {0, 9, 2}, 2},
        {"OptDxt", {3, 8, 4}, ends, {5, 1, 3}, 1},
        {"OptDxt", {3, 8, 4}, ends, {6, 0, 7}, 0},
        {"OptDxt", {3, 8, 4}, all, {0, 5, 1}, 3},  // classes, not digits
        {"OptJot", {0, 7, 2}, all, {8, 3, 6}, 3},  // 0 is even
        {"OptJot", {0, 7, 2}, all, {4, 1, 9}, 2},
        {"OptJot", {0, 7, 2}, all, {1, 2, 3}, 0},
        {"OptJot", {3, 8, 4}, all, {9, 0, 6}, 3},
        {"OptJot", {3, 8, 4}, ends, {5, 7, 0}, 2},
        {"OptJot", {3, 8, 4}, ends, {1, 6, 3}, 1},
        {"OptJot", {3, 8, 4}, {0, 1, 0}, {1, 2, 1}, 1},
        {"OptSjt", {3, 8, 4}, all, {1, 5, 0}, 2},  // rise, then fall
        {"OptSjt", {3, 8, 4}, all, {5, 5, 2}, 1},
        {"OptSjt", {3, 8, 4}, all, {1, 9, 9}, 1},
        {"OptSjt", {3, 8, 4}, all, {7, 2, 9}, 0},
        {"OptSjt", {5, 5, 2}, all, {6, 6, 0}, 2},
        {"OptSjt", {5, 5, 2}, all, {6, 7, 0}, 1},
        {"OptSjt", {5, 5, 5}, all, {5, 5, 6}, 1},
        {"OptSjt", {3, 8, 4}, ends, {2, 9, 5}, 1},  // the one pair is 1-3: a rise
        {"OptSjt", {3, 8, 4}, ends, {5, 0, 5}, 0},
        {"OptSjt", {3, 8, 4}, ends, {6, 1, 2}, 0},
        {"OptSjt", {4, 7, 4}, ends, {5, 0, 5}, 1},
        {"OptSjt", {3, 8, 4}, {1, 1, 0}, {1, 5, 0}, 1},
        {"OptSjt", {3, 8, 4}, {0, 1, 1}, {1, 9, 0}, 1},
        {"OptSjt", {3, 8, 4}, {0, 0, 1}, {1, 5, 0}, 0},  // one tick: no pair
        {"OptSjt", {3, 8, 4}, {0, 0, 0}, {1, 5, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + testing::PrintToString(c.latest) + " " +
                     testing::PrintToString(c.weights) + " " +
                     testing::PrintToString(c.combination));
        // The older draw 9 9 9 fills row 1, so a page that read the first row instead of the last
        // would fail.
        setHistory({{9, 9, 9}, c.latest});
        EXPECT_EQ(valueOf(c.button, c.combination, c.weights), c.value);
    }
}

TEST_F(PreviousDraw, AllTickedGiveTheNextDrawsStatisticOnEveryRow) {
    // These draws cover a rise with a fall, an equal pair with a fall, three equal digits, all
    // zeros, and a fall with a rise.
    for (const DrawTriple& latest :
         std::vector<DrawTriple>{{3, 8, 4}, {5, 5, 2}, {5, 5, 5}, {0, 0, 0}, {9, 0, 7}}) {
        setHistory({latest});
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(std::string(kPages[p]) + " " + testing::PrintToString(latest));
            const ConditionPage& pg = page(kPages[p]);
            // The default inputs have to tick all three positions here, as the history statistics
            // are taken over the whole draw.
            pg.compute(db(), "[zuhe]", pg, PageInputs());
            QSqlQuery q = db().exec("SELECT [idx], [canshu] FROM [zuhe]");
            while (q.next()) {
                // The combination is treated as the draw that follows the latest one, which is
                // passed as its predecessor.
                const DrawParams s = deriveDigitFields(digits.at(q.value(0).toInt()), latest);
                // Listed in the order of kPages.
                const int expected[] = {s.Equlnum, s.CnumDx, s.CnumJo, s.CnumSj};
                ASSERT_EQ(q.value(1).toInt(), expected[p]) << q.value(0).toInt();
            }
        }
    }
}

TEST_F(PreviousDraw, TheLatestDrawIsTheRowOfDrawCount) {
    setHistory({{1, 1, 1}, {3, 8, 4}, {7, 7, 7}});
    // Row 3 still holds 7 7 7 but lies beyond the count, so that combination must score 0 against
    // 3 8 4.
    g.DrawCount = 2;  // the last draw was deleted; its row still holds it
    EXPECT_EQ(valueOf("OptCsq", {3, 8, 4}, {1, 1, 1}), 3);
    EXPECT_EQ(valueOf("OptCsq", {7, 7, 7}, {1, 1, 1}), 0);

    // The highest count is a valid row as well: with row 0 also in use, the row numbers run from 0
    // to kMaxDraws inclusive.
    g.DrawCount = kMaxDraws;
    g.DrawDigits[kMaxDraws] = {2035096, 7, 7, 7};
    EXPECT_EQ(valueOf("OptCsq", {7, 7, 7}, {1, 1, 1}), 3);
    EXPECT_EQ(latestDraw(), (std::array<int, 3>{7, 7, 7}));
}

// With a count of 0 the comparison falls on row 0, not on the 5 5 5 still standing in row 1. The
// combination 0 0 5 tells them apart: it has two repeats against zeros but one against 5 5 5.
TEST_F(PreviousDraw, AnEmptyHistoryComparesWithTheZerosOfRowZero) {
    setHistory({{5, 5, 5}});
    g.DrawCount = 0;  // the cleared draw still stands in its row
    EXPECT_EQ(latestDraw(), (std::array<int, 3>{0, 0, 0}));
    const std::array<int, 3> all{1, 1, 1};
    // Against zeros all three positions are small and even and both pairs are equal. So 5 4 9
    // matches big/small just at the 4, and 5 5 5 matches rise/fall in both pairs.
    const std::vector<std::tuple<const char*, std::array<int, 3>, int>> cases = {
        {"OptCsq", {0, 0, 5}, 2}, {"OptCsq", {1, 2, 3}, 0}, {"OptDxt", {5, 4, 9}, 1},
        {"OptJot", {2, 4, 6}, 3}, {"OptJot", {1, 3, 5}, 0}, {"OptSjt", {5, 5, 5}, 2},
        {"OptSjt", {5, 5, 6}, 1}, {"OptSjt", {1, 2, 3}, 0},
    };
    for (const auto& [button, combination, value] : cases) {
        SCOPED_TRACE(std::string(button) + " " + testing::PrintToString(combination));
        EXPECT_EQ(valueOf(button, combination, all), value);
    }
    // A repeat count of 1..3 keeps the rows with a 0 in place.
    const ConditionPage& csq = page("OptCsq");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", csq, csq.caption, rangeInputs("1", "3")));
    // The 729 combinations without any 0 have no repeat and go out, which leaves 271.
    EXPECT_EQ(countIn(), 1000 - 9 * 9 * 9);
    EXPECT_EQ(row(idxOf(1, 2, 3)).reason, "重上期个数大小:0 保留1~3");
}

// A negative count gives no latest draw, and the pages then write nothing instead of writing
// zeros, so the mark 99 survives in all 1000 rows.
TEST_F(PreviousDraw, ACountOutsideTheHistoryLeavesCanshuAsItStands) {
    setHistory({{5, 5, 5}});
    g.DrawCount = -1;
    EXPECT_FALSE(latestDraw());
    for (const char* button : kPages) {
        SCOPED_TRACE(button);
        // Called for its effect on the table: it sets the mark and runs the page, and the returned
        // value is not needed.
        valueOf(button, {0, 0, 5}, {1, 1, 1});
        EXPECT_EQ(rowsWithValue(99), 1000);
    }
}

TEST_F(PreviousDraw, FilterRunsTakeOutByTheRepeatCount) {
    setHistory({{3, 8, 4}});
    const ConditionPage& csq = page("OptCsq");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", csq, csq.caption, rangeInputs("0", "0")));
    EXPECT_EQ(countIn(), 9 * 9 * 9);  // no digit in place
    EXPECT_EQ(row(idxOf(3, 1, 4)).reason, "重上期个数大小:2 保留0~0");

    // The run above left just the rows with no repeat, and this one excludes exactly those, so
    // without the reset nothing would remain.
    resetAll(db(), "zuhe");
    ASSERT_TRUE(runPageFilter(db(), "zuhe", csq, csq.caption, listInputs("0 1", false)));
    // Two in place leaves one of three positions to differ, with nine other digits for it, and the
    // draw itself is the one row with three: 27 + 1 = 28.
    EXPECT_EQ(countIn(), 3 * 9 + 1);  // two or three in place
    EXPECT_EQ(row(idxOf(4, 8, 3)).reason, "重上期个数大小:1 排除0 1");
    EXPECT_EQ(row(idxOf(3, 8, 9)).unslt, kNo);
}

TEST_F(PreviousDraw, CountRunOfTheRiseFallPageCountsRowsInAndOut) {
    setHistory({{3, 8, 4}});
    filterOut("zuhe", {idxOf(7, 2, 9)}, "earlier");
    // Starting from 0 on every row makes an Errnum of 1 mean that this run alone found the row
    // failing.
    db().exec("UPDATE [zuhe] SET [Errnum] = 0");
    const ConditionPage& sjt = page("OptSjt");
    ASSERT_TRUE(runPageCount(db(), "zuhe", sjt, sjt.caption, listInputs("2")));
    // Count 2 means a rise then a fall: the middle digit m above both ends, m * m rows each.
    int both = 0;
    // The squares of 0 to 9 add up to 285, so 715 rows fail the list.
    for (int m = 0; m <= 9; ++m) both += m * m;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [Errnum] = 1").toInt(), 1000 - both);
    // 7 2 9 falls and then rises, the opposite of 3 8 4 in both pairs. It was already out, yet it
    // is still counted and its earlier reason is kept in front.
    EXPECT_EQ(row(idxOf(7, 2, 9)).reason, "earlier升降同上期大小:0 保留2");
    EXPECT_EQ(row(idxOf(1, 5, 0)).errnum, 0);
    EXPECT_EQ(countIn(), 999);
}

TEST_F(PreviousDraw, ExportColumnsAreHeadedByTheHeaderNotTheCaption) {
    setHistory({{3, 8, 4}});
    filterOut("zuhe", range(3, 1000));  // left in: 379 and 596
    // Against 3 8 4, the combination 3 7 9 agrees in big/small at two positions, in parity at the
    // first alone, and in direction in the first pair alone. 5 9 6 agrees in big/small just in the
    // middle, in parity at both ends, and in direction in both pairs.
    const std::vector<std::tuple<const char*, QString, std::vector<int>>> cases = {
        {"OptDxt", "大小重上期", {2, 1}},
        {"OptJot", "奇偶重上期", {1, 2}},
        {"OptSjt", "升降重上期", {1, 2}},
    };
    for (const auto& [button, header, values] : cases) {
        SCOPED_TRACE(button);
        RecordingSink sink;
        ASSERT_TRUE(exportPageColumn(db(), "zuhe", page(button), PageInputs(), sink));
        // For the rise/fall page the two texts differ by one character: reasons carry the caption
        // 升降同上期, the exported column 升降重上期.
        EXPECT_EQ(sink.header, header);
        EXPECT_EQ(sink.values, values);
    }
}

TEST_F(PreviousDraw, APressReadsTheTicksAndTheLatestDrawOfTheMoment) {
    // Comes before the window is loaded, so that the condition area is among its panels when it is
    // asked for below.
    registerConditionArea();
    setHistory({{3, 8, 4}});
    std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAganMB);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ConditionArea& area = *window->panel<ConditionArea>();
    const ConditionPage& sjt = page("OptSjt");
    ASSERT_TRUE(area.pageButton(sjt).isEnabled());
    // Unticking the middle leaves the single pair of positions 1 and 3, so the value can be just 0
    // or 1 and the range 1~1 keeps the matches.
    area.ChkBt(2).setChecked(false);
    area.box(sjt, 0).setText("1");
    area.box(sjt, 1).setText("1");
    // The new history moves 3 8 4 to row 2 and puts 0 0 0 in row 1. A page still using the count
    // from loading time would compare with the equal pair of 0 0 0 and keep 100 rows, not 450.
    setHistory({{0, 0, 0}, {3, 8, 4}});  // a draw entered before the press
    area.Page_MouseDown(sjt, 2, 0);      // the right button runs the page too
    // Positions 1 and 3 rise in 3 8 4: the combinations whose first digit is below the last.
    EXPECT_EQ(countIn(), 45 * 10);
    EXPECT_EQ(row(idxOf(5, 0, 5)).reason, "升降同上期大小:0 保留1~1");
    // After the press the grid's column 4 is headed by the page's header text, while the reason
    // checked above uses the caption.
    EXPECT_EQ(window->gridModel().headerData(4, Qt::Horizontal).toString(), "升降重上期");
    window->Form_Unload();
}

}  // namespace
