// The history-pattern filters: the window of latest draws, the draw keys, each filter's
// result over the 1000 combinations against a small history, the count dialogue, recording
// and replay, and the filter database's draw copy, which they leave alone.
#include "super_filters_fixture.h"
#include "workbench/filter_state.h"
#include "workbench/filters/history_pattern_filters.h"
#include "workbench/filters/super_filter_executors.h"

namespace {

// Draw 1 is the oldest, draw 5 the latest.
const std::vector<Digits> kHistory = {{3, 0, 1}, {5, 5, 1}, {7, 2, 9}, {0, 0, 0}, {3, 5, 4}};

// Gives each test the same five-draw history, so expected rows can be worked out by hand. Tests
// that need another history call setHistory again in their body.
class HistoryFilters : public SuperFiltersTest {
  protected:
    void SetUp() override {
        SuperFiltersTest::SetUp();
        setHistory(kHistory);
    }

    // Reads the history backwards, so the latest draw comes first: latest(2) is 3 5 4, then 0 0 0.
    // n must lie between 0 and 5, or the iterator runs past the vector.
    static std::vector<Digits> latest(int n) { return {kHistory.rbegin(), kHistory.rbegin() + n}; }

    // Queues the answers before the press, because the prompts take them while the mouse event is
    // being handled. The window must already be open.
    void pressHistory(const char* name, const QStringList& answers,
                      Qt::MouseButton button = Qt::LeftButton) {
        for (const QString& a : answers) ui.inputAnswers.push_back(a);
        QTest::mousePress(window->panel<SuperFilterPanel>()->button(name), button);
    }
};

// The count is cut to a whole number here: 2.5 gives two draws and 0.5 none. Zero stands for the
// whole history, a larger count is capped at it, and a negative one gives an empty window.
TEST_F(HistoryFilters, TheWindowHoldsTheLatestDrawsACountSelects) {
    const std::vector<std::pair<double, int>> cases = {{0, 5},   {5, 5}, {5000, 5}, {4, 4},
                                                       {2.5, 2}, {1, 1}, {0.5, 0},  {-3, 0}};
    for (const auto& [count, size] : cases) EXPECT_EQ(historyWindow(count), latest(size)) << count;
    setHistory({});
    EXPECT_TRUE(historyWindow(0).empty());
}

TEST_F(HistoryFilters, EqualPositionsCompareFromTheBoundRowsIssueOn) {
    // count, draws compared (the latest first); a bound row that is no draw: nothing.
    const std::vector<std::pair<double, std::optional<int>>> cases = {
        {0, 5},   {5, 5},   {1, 1},  {1.5, 2},   {2.5, 2},
        {3.5, 4}, {4.5, 4}, {6, {}}, {5000, {}}, {-1, {}},
    };
    for (const auto& [count, size] : cases) {
        SCOPED_TRACE(count);
        const std::optional<EqualPositionDraws> compared = equalPositionDraws(count);
        ASSERT_EQ(compared.has_value(), size.has_value());
        if (!size) continue;
        EXPECT_EQ(compared->draws, latest(*size));
        const std::optional<int32_t> bound = 2004005 - *size + 1;
        // With consecutive issues ending at 2004005, two draws mean a bound of 2004004. Count 0
        // takes all draws without a bound.
        EXPECT_EQ(compared->issueBound, count == 0 ? std::nullopt : bound);
    }
    // The bound is an issue number: an older draw with a later issue takes part too.
    g.DrawDigits[1][0] = 2004999;
    // Row 1, the oldest draw, now has an issue above the bound 2004005, so it joins the latest
    // draw although it lies four rows back.
    EXPECT_EQ(equalPositionDraws(1)->draws, (std::vector<Digits>{{3, 5, 4}, {3, 0, 1}}));
    setHistory({});
    // Count 0 needs no bound row, so an empty history still gives a result, with no draws in it.
    // Count 1 needs a row and gets no result at all.
    EXPECT_TRUE(equalPositionDraws(0)->draws.empty());
    EXPECT_FALSE(equalPositionDraws(1));
}

// Odd digits are written as 1 and even ones as 0. Digits above 4 are written as -1 and the others
// as 0, with no separator, so 3 5 4 becomes 0, -1, 0 or "0-10". Same digits are sorted first; same
// order keeps a space after each digit, the last included.
TEST(HistoryDrawKey, KeysAsTheRowsHoldThem) {
    EXPECT_EQ(historyDrawKey(HistoryMatch::OddEven, {3, 5, 4}), "110");
    EXPECT_EQ(historyDrawKey(HistoryMatch::OddEven, {7, 2, 9}), "101");
    EXPECT_EQ(historyDrawKey(HistoryMatch::BigSmall, {3, 5, 4}), "0-10");
    EXPECT_EQ(historyDrawKey(HistoryMatch::BigSmall, {7, 2, 9}), "-10-1");
    EXPECT_EQ(historyDrawKey(HistoryMatch::SameDigits, {3, 0, 1}), "013");
    EXPECT_EQ(historyDrawKey(HistoryMatch::SameOrder, {3, 0, 1}), "3 0 1 ");
    EXPECT_EQ(historyReason("历史奇偶检索滤", "10"), "历史奇偶检索滤 检索 10 期");
}

// Checks each filter against a plain predicate that compares digits directly, without the draw
// keys, so a wrong key cannot agree with itself.
TEST_F(HistoryFilters, EachFilterTakesOutTheRowsLikeADrawOfTheWindow) {
    using Like = std::function<bool(const Digits&, const Digits&)>;
    const auto sorted = [](Digits d) {
        std::sort(d.begin(), d.end());
        return d;
    };
    const auto equalPositions = [](const Digits& a, const Digits& b) {
        return int(a[0] == b[0]) + int(a[1] == b[1]) + int(a[2] == b[2]);
    };
    struct Case {
        std::function<int(const std::vector<Digits>&)> run;
        Like like;
        const char* name;
    };
    // The case of 4 equal positions asks for more than three digits can give, so it must mark
    // nothing whatever the window.
    const std::vector<Case> cases = {
        {[&](const auto& w) {
             return runHistoryPatternFilter(db(), "zuhe", HistoryMatch::OddEven, w, "R");
         },
         [](const Digits& a, const Digits& b) {
             return a[0] % 2 == b[0] % 2 && a[1] % 2 == b[1] % 2 && a[2] % 2 == b[2] % 2;
         },
         "odd/even"},
        {[&](const auto& w) {
             return runHistoryPatternFilter(db(), "zuhe", HistoryMatch::BigSmall, w, "R");
         },
         [](const Digits& a, const Digits& b) {
             return (a[0] > 4) == (b[0] > 4) && (a[1] > 4) == (b[1] > 4) &&
                    (a[2] > 4) == (b[2] > 4);
         },
         "big/small"},
        {[&](const auto& w) {
             return runHistoryPatternFilter(db(), "zuhe", HistoryMatch::SameDigits, w, "R", true);
         },
         [&](const Digits& a, const Digits& b) { return sorted(a) == sorted(b); }, "same digits"},
        {[&](const auto& w) {
             return runHistoryPatternFilter(db(), "zuhe", HistoryMatch::SameOrder, w, "R");
         },
         [](const Digits& a, const Digits& b) { return a == b; }, "same order"},
        {[&](const auto& w) { return runEqualPositionFilter(db(), "zuhe", 3, w, "R"); },
         [&](const Digits& a, const Digits& b) { return equalPositions(a, b) >= 3; }, "3 equal"},
        {[&](const auto& w) { return runEqualPositionFilter(db(), "zuhe", 2, w, "R"); },
         [&](const Digits& a, const Digits& b) { return equalPositions(a, b) >= 2; }, "2 equal"},
        {[&](const auto& w) { return runEqualPositionFilter(db(), "zuhe", 4, w, "R"); },
         [](const Digits&, const Digits&) { return false; }, "4 equal"},
    };
    for (const Case& c : cases)
        for (int n : {1, 2, 5}) {
            // Rows taken out by the previous case or window size would otherwise show up in out()
            // and be missing from the marked count.
            resetAll(db(), "zuhe");
            const std::vector<Digits> draws = latest(n);
            const int marked = c.run(draws);
            const std::set<Digits> expected = every([&](const Digits& d) {
                return std::any_of(draws.begin(), draws.end(),
                                   [&](const Digits& draw) { return c.like(d, draw); });
            });
            EXPECT_EQ(out(), expected) << c.name << " n=" << n;
            // The return value counts rows, not matches per draw. With five draws, 7 2 9 and 3 0 1
            // share the odd/even key 101, so four different keys of 125 rows mark 500 rows, not
            // 625.
            EXPECT_EQ(marked, int(expected.size())) << c.name;
        }
    // The latest draw 3 5 4 against two equal positions.
    resetAll(db(), "zuhe");
    runEqualPositionFilter(db(), "zuhe", 2, latest(1), "R");
    for (const Digits& d : {Digits{3, 5, 9}, Digits{3, 0, 4}, Digits{7, 5, 4}})
        EXPECT_NE(rowOf(d[0], d[1], d[2]).unslt, 0);
    // 5 3 4 has the same digits as 3 5 4 but shares just the last position, and 4 5 3 shares the
    // middle one, so neither reaches two.
    for (const Digits& d : {Digits{5, 3, 4}, Digits{4, 5, 3}})
        EXPECT_EQ(rowOf(d[0], d[1], d[2]).unslt, 0);
}

// Row 3 5 4 is out before either run. The pattern filter keeps its old reason and labels 4 3 5,
// while the equal-position filter overwrites the reason; in both cases undo must leave the row
// out.
TEST_F(HistoryFilters, PatternFiltersLeaveRowsOutAloneEqualPositionsRelabelThem) {
    const int same = idxOf(3, 5, 4);
    takeOut({same});
    runHistoryPatternFilter(db(), "zuhe", HistoryMatch::SameDigits, latest(1), "R", true);
    EXPECT_EQ(row(same).reason, "earlier");
    EXPECT_EQ(row(idxOf(4, 3, 5)).reason, "R");
    undoLast(db(), "zuhe");
    EXPECT_EQ(out(), (std::set<Digits>{{3, 5, 4}}));

    runEqualPositionFilter(db(), "zuhe", 3, latest(1), "E");
    EXPECT_EQ(row(same).reason, "E");
    undoLast(db(), "zuhe");
    EXPECT_NE(row(same).unslt, 0);  // it was out before the run
}

// The empty runs must replace the undo point set by taking out row 7. If they returned early
// without doing so, the undo would bring that row back.
TEST_F(HistoryFilters, AnEmptyWindowMarksNothingButIsStillTheLastOperation) {
    takeOut({7});
    for (HistoryMatch match : {HistoryMatch::OddEven, HistoryMatch::SameDigits})
        EXPECT_EQ(runHistoryPatternFilter(db(), "zuhe", match, {}, "R", true), 0);
    EXPECT_EQ(runEqualPositionFilter(db(), "zuhe", 2, {}, "R"), 0);
    EXPECT_EQ(out().size(), 1u);
    undoLast(db(), "zuhe");
    EXPECT_EQ(out().size(), 1u);  // nothing to undo
}

TEST_F(HistoryFilters, TheDrawCopyOfTheFilterDatabaseIsNeverTouched) {
    db().exec("INSERT INTO [fig]([idx],[fig0],[fig1],[fig2],[fig3]) VALUES(1,2004001,3,0,1)");
    const QStringList before = db().columns("fig");
    // Taken before the window opens and the filters run, so a table either of them left behind
    // would make the final comparison fail.
    const QStringList tables = db().connection().tables();
    open();
    window->state().StepCount = "0";
    window->Option6up();
    window->Option7up();
    window->Option28up();
    EXPECT_EQ(db().columns("fig"), before);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [fig]").toInt(), 1);
    EXPECT_EQ(db().connection().tables(), tables);  // no scratch table left behind
}

TEST_F(HistoryFilters, CountDialogueAndTheReasonAsTyped) {
    SuperFilterPanel& panel = open();
    // The first two answers are refused and the prompt comes back, so one press uses up all three
    // and filters with the count 1.
    pressHistory("Option2", {"abc", "-3", "1"});
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "请输入数字");
    EXPECT_EQ(ui.messages[1].text, "请输入一个正数");
    EXPECT_EQ(ui.messages[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(ui.inputs[2].defaultText, "5");  // DrawCount, at every ask
    EXPECT_EQ(ui.inputs[0].title, "历史过滤");
    // 1 3 2 has the odd/even key 110 of the latest draw 3 5 4; 2 3 2 has 010 and stays in.
    EXPECT_EQ(rowOf(1, 3, 2).reason, "历史奇偶检索滤 检索 1 期");
    EXPECT_EQ(rowOf(2, 3, 2).unslt, 0);
    EXPECT_EQ(panel.button("Option2")->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // Option6's refusals offer Cancel, which ends the click.
    ui.messages.clear();
    ui.messageAnswers = {MsgResult::Cancel};
    const std::set<Digits> before = out();
    pressHistory("Option6", {"x"});
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(out(), before);

    // A fraction rounds the bound row: 1.5 of five draws compares the last two.
    ui.messages.clear();
    resetAll(db(), "zuhe");
    pressHistory("Option6", {"1.5"});
    // Option6 wants all three positions equal, so the two draws compared take out just their own
    // rows.
    EXPECT_EQ(out(), (std::set<Digits>{{0, 0, 0}, {3, 5, 4}}));
    EXPECT_EQ(window->state().IssueBound, 2004004);
    EXPECT_EQ(rowOf(0, 0, 0).reason, "历史同 3号过滤 检索 1.5 期");

    // A count beyond the history filters nothing, keeps the undo of the last filter and
    // leaves the grid as it was.
    takeOut({idxOf(1, 1, 1)});
    const QString title = window->windowTitle();
    pressHistory("Option6", {"6"});
    pressHistory("Option7", {"5000"});
    // The two rows from the 1.5 run plus 1 1 1. Neither count finds a bound row, so unlike an
    // empty window these presses do not become the last operation, and the undo below returns 1 1
    // 1.
    EXPECT_EQ(out().size(), 3u);
    EXPECT_EQ(window->windowTitle(), title);
    undoLast(db(), "zuhe");
    EXPECT_EQ(out().size(), 2u);
}

TEST_F(HistoryFilters, RightButtonRecordsTheCountAndReplayRunsItWithoutAPrompt) {
    open();
    ui.popupAnswers = {"mnuAdf"};
    pressHistory("Option9", {"2.5"}, Qt::RightButton);
    ASSERT_EQ(steps(), 1);
    const SuperFilterStep step = superFilterStep(lastStep());
    EXPECT_EQ(step.kind, StepHistorySameDigits);
    EXPECT_EQ(step.sknum.toString(), "2.5");
    // Recording stores the count but must not filter, so the rows found out after the replay come
    // from the replay alone.
    EXPECT_TRUE(out().empty());

    const size_t asked = ui.inputs.size();
    EXPECT_TRUE(runSuperFilterStep(*window, step));
    EXPECT_EQ(ui.inputs.size(), asked);
    // The pattern filters cut 2.5 to two draws, 3 5 4 and 0 0 0. That takes out the six orders of
    // 3, 4 and 5 and the single row 0 0 0, seven rows in all.
    EXPECT_EQ(out(), every([](Digits d) {
                  std::sort(d.begin(), d.end());
                  return d == Digits{3, 4, 5} || d == Digits{0, 0, 0};
              }));
    EXPECT_EQ(rowOf(5, 4, 3).reason, "历史同数检索滤 检索 2.5 期");
    EXPECT_TRUE(window->state().SortedDigitsReady);
}

TEST_F(HistoryFilters, StoredKindsWithoutButtonsRunTheirFilters) {
    open();
    SuperFilterStep step;
    step.kind = StepHistoryExact;
    step.sknum = 1;
    runSuperFilterStep(*window, step);
    EXPECT_EQ(out(), (std::set<Digits>{{3, 5, 4}}));
    EXPECT_EQ(rowOf(3, 5, 4).reason, kSameOrderCaption + " 检索 1 期");

    // These kinds take out no further row even with count 0, the whole history. The 1 left in
    // out() is the row of the exact step before them.
    for (int16_t kind : {StepHistorySame6, StepHistorySame5, StepHistorySame4}) {
        step.kind = kind;
        step.sknum = 0;
        runSuperFilterStep(*window, step);
        EXPECT_EQ(out().size(), 1u);
        EXPECT_EQ(row(idxOf(3, 5, 4)).preunslt, -1);  // the undo point is this step's
    }
    // A step whose count was never written, or a negative one, runs nothing.
    for (const QVariant& count : {QVariant(), QVariant(-2)}) {
        // Read as 0, a missing count would compare the whole history and take out all five drawn
        // rows; the size of 1 shows that it is kept apart from zero.
        step.kind = StepHistorySame3;
        step.sknum = count;
        runSuperFilterStep(*window, step);
        EXPECT_EQ(out().size(), 1u);
    }
}

}  // namespace
