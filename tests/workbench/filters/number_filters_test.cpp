// The entered-number filters: the match texts, restrain/generate/keep in either order over
// the 1000 combinations, the buttons' dialogue, recording and replay, and the order-free key.
#include "workbench/filters/number_filters.h"

#include <QTest>

#include "super_filters_fixture.h"
#include "workbench/filter_state.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/filters/super_filter_keys.h"

namespace {

// Reaches the filters by two roads: run calls the executor directly on zuhe, while pressNumbers
// goes through the panel's buttons and the queued dialogue answers, which needs a window from
// open() first.
class NumberFilters : public SuperFiltersTest {
  protected:
    NumberFilterResult run(int16_t index, std::vector<int16_t> entries, bool orderFree) {
        NumberFilterRequest request;
        request.index = index;
        // In any order the executor hands the entries over sorted.
        if (orderFree) std::sort(entries.begin(), entries.end());
        request.entries = std::move(entries);
        request.orderFree = orderFree;
        // The sorted key is requested together with the order-free match, so a direct run does not
        // rely on the window's dialogue having built it before.
        request.buildSortedKey = orderFree;
        request.caption = kNumberFilterCaptions.value(index);
        return runNumberFilter(db(), "zuhe", request);
    }

    // A press of Option25(index) answered with the count and the numbers.
    void pressNumbers(int index, const QStringList& answers,
                      Qt::MouseButton button = Qt::LeftButton) {
        // Answers join the end of the queue: first the count, then that many numbers. Refused
        // entries use up an answer too, so a test has to queue a replacement for each.
        for (const QString& a : answers) ui.inputAnswers.push_back(a);
        QTest::mousePress(
            window->panel<SuperFilterPanel>()->button(QString("Option25(%1)").arg(index)), button);
    }
};

TEST(NumberEntryText, SpacesTheDigitsOfLongerNumbers) {
    // A one-digit value stays as it is, sign included, so -5 gets no blank; from two digits on the
    // characters are spread, 305 giving "3 0 5".
    const std::vector<std::pair<int16_t, QString>> cases = {
        {7, "7"}, {0, "0"}, {12, "1 2"}, {305, "3 0 5"}, {-12, "- 1"}, {-5, "-5"}};
    for (const auto& [entry, text] : cases) EXPECT_EQ(numberEntryText(entry), text) << entry;
}

TEST_F(NumberFilters, EachFilterTakesOutExactlyTheRowsOfItsRuleInEitherOrder) {
    struct Case {
        int16_t index;
        std::vector<int16_t> entries;
        bool orderFree;
    };
    // Repeated entries test the counting of repetitions: {1, 1} needs two 1s in the row. With the
    // single entry 5, holding some and holding all are the same thing, so index 1 has to take out
    // nothing.
    const std::vector<Case> cases = {
        {0, {1, 2}, false}, {1, {1, 2}, false}, {2, {1, 2}, false},   {0, {3, 1}, true},
        {1, {3, 1}, true},  {2, {3, 1}, true},  {0, {1, 1}, true},    {2, {1, 1}, false},
        {1, {5}, true},     {0, {5}, false},    {2, {4, 0, 4}, true}, {1, {7, 2, 7}, false},
    };
    for (const Case& c : cases) {
        // out() reads whatever is out of the table, whichever run did it, so every case has to
        // start with all rows in again.
        resetAll(db(), "zuhe");
        std::vector<int> want(c.entries.begin(), c.entries.end());
        if (c.orderFree) std::sort(want.begin(), want.end());
        run(c.index, c.entries, c.orderFree);
        // The expectation is worked out from the digits alone, without the executor's patterns.
        // For {3, 1} in any order 1 0 3 counts as holding all; for {1, 2} in entry order 2 0 1
        // does not, as its 2 comes first.
        const auto holdsAll = [&](const Digits& d) {
            return c.orderFree ? holdsMultiset(d, want) : holdsInOrder(d, want);
        };
        const auto holdsSome = [&](const Digits& d) {
            return std::any_of(want.begin(), want.end(),
                               [&](int w) { return std::find(d.begin(), d.end(), w) != d.end(); });
        };
        // Index 0 takes out rows holding all entries, 1 those holding some but not all, 2 those
        // not holding all. With {1, 2} in entry order, 1 0 2 goes out at index 0, 2 0 1 at 1 and
        // 2, and 3 4 5 at 2 alone.
        const std::set<Digits> expected = every([&](const Digits& d) {
            if (c.index == 0) return holdsAll(d);
            if (c.index == 1) return holdsSome(d) && !holdsAll(d);
            return !holdsAll(d);
        });
        EXPECT_EQ(out(), expected) << c.index << " " << c.orderFree << " " << want.size();
    }
}

TEST_F(NumberFilters, ExamplesOfTheEntryOrderAndOfLongerNumbers) {
    run(0, {1, 2}, false);
    EXPECT_NE(rowOf(1, 0, 2).unslt, 0);
    EXPECT_NE(rowOf(3, 1, 2).unslt, 0);
    EXPECT_EQ(rowOf(2, 0, 1).unslt, 0);
    // The stored reason is a caption followed by the match pattern, in which every entry stands
    // between its own pair of stars; replayed steps are checked by the same text.
    EXPECT_EQ(rowOf(1, 0, 2).reason, "相克号过滤*1**2*");

    resetAll(db(), "zuhe");
    run(1, {1, 2}, false);
    // 2 0 1 has both digits but in the wrong order, so here it counts as holding some and goes
    // out, while 1 0 2 holds all and stays in, as does 3 4 5, which holds none.
    EXPECT_NE(rowOf(2, 0, 1).unslt, 0);
    EXPECT_NE(rowOf(1, 3, 4).unslt, 0);
    EXPECT_EQ(rowOf(1, 0, 2).unslt, 0);
    EXPECT_EQ(rowOf(3, 4, 5).unslt, 0);

    // 12 in order is a 1 directly followed by a 2; in any order no row holds it.
    resetAll(db(), "zuhe");
    EXPECT_EQ(run(0, {12}, false).likePattern, "*1 2*");
    EXPECT_EQ(out(), every([](const Digits& d) {
                  return (d[0] == 1 && d[1] == 2) || (d[1] == 1 && d[2] == 2);
              }));
    resetAll(db(), "zuhe");
    run(0, {12}, true);
    EXPECT_TRUE(out().empty());
    // No row can hold -3, so none holds all entries and index 2 takes out the full 1000. The run
    // before took out nothing, so no reset is needed in between.
    run(2, {-3}, true);
    EXPECT_EQ(out().size(), 1000u);
}

TEST_F(NumberFilters, RowsAlreadyOutKeepTheirReasonAndUndoBringsBackTheWholeGenerateRun) {
    // 1 3 4 holds a 1 but not all of 1, 2, 3, so the run would match it. That its reason is still
    // "earlier" shows that rows already out are not marked again, and the undo has to leave it out
    // as well.
    const int kept = idxOf(1, 3, 4);
    takeOut({kept});
    run(1, {1, 2, 3}, false);
    EXPECT_EQ(row(kept).reason, "earlier");
    EXPECT_FALSE(out().empty());
    undoLast(db(), "zuhe");
    EXPECT_EQ(out(), (std::set<Digits>{{1, 3, 4}}));
}

TEST_F(NumberFilters, AnotherIndexOnlySetsTheUndoPoint) {
    takeOut({5});
    // Index 7 has no rule of its own, so the row put out beforehand stays the only one; its
    // non-zero out mark is what makes the copy into preunslt visible.
    run(7, {1, 2}, true);
    EXPECT_EQ(out().size(), 1u);
    EXPECT_NE(row(5).preunslt, 0);  // the copy ran
}

TEST_F(NumberFilters, DialogueRefusesCountsOutsideOneToThreeAndRunsOnTheLeftButton) {
    SuperFilterPanel& panel = open();
    // 7 and 0 fail the range, abc is no number, and 2.5 is taken as a count of two. For the first
    // number the empty answer and 40000 are refused before 3 is accepted; 1 is the second. That
    // makes five messages.
    pressNumbers(0, {"7", "0", "abc", "2.5", "", "40000", "3", "1"});
    ASSERT_EQ(ui.messages.size(), 5u);
    EXPECT_EQ(ui.messages[0].text, "请输入1~3之间的数字");
    EXPECT_EQ(ui.messages[0].title, "输入错误");
    EXPECT_EQ(ui.messages[1].text, "请输入1~3之间的数字");
    EXPECT_EQ(ui.messages[2].text, "请输入数字");
    EXPECT_EQ(ui.messages[3].text, "请输入数字");  // an empty number is refused
    EXPECT_EQ(ui.messages[4].text, "请输入数字");  // 40000 is no 16-bit number
    EXPECT_EQ(ui.inputs[0].defaultText, "2");
    EXPECT_EQ(ui.inputs[4].prompt, "请输入第1个相生/相克/保留数");
    // The state keeps the count as it was typed, although two numbers were asked for.
    EXPECT_EQ(window->state().StepCount.toString(), "2.5");
    // Any order: 3 and 1 become 1 and 3; the rows holding both went out.
    EXPECT_EQ(window->state().EnteredDigits[1], 1);
    EXPECT_EQ(window->state().EnteredDigits[2], 3);
    EXPECT_EQ(window->state().LikePattern, "*1**3*");
    EXPECT_TRUE(window->state().SortedDigitsReady);
    EXPECT_EQ(out(), every([](const Digits& d) { return holdsMultiset(d, {1, 3}); }));
    EXPECT_EQ(panel.button("Option25(0)")->palette().color(QPalette::WindowText),
              QColor(0, 0, 255));
    // Rows holding both 1 and 3: eight other third digits in 6 orders each, plus 1 1 3 and 1 3 3
    // in 3 orders each, 48 + 6 = 54. The caption therefore counts 946 rows left.
    EXPECT_EQ(window->windowTitle(),
              QString("合计：%1注（每页至多显示10000注）：").arg(1000 - out().size()));
}

TEST_F(NumberFilters, AnEmptyCountEndsTheDialogueWithoutChange) {
    SuperFilterPanel& panel = open();
    // An empty count ends the dialogue without a message, unlike an empty number, which is refused
    // and asked for again.
    pressNumbers(2, {""});
    EXPECT_EQ(ui.inputs.size(), 1u);
    EXPECT_TRUE(out().empty());
    EXPECT_EQ(window->state().StepCount.toString(), "");
    // The button takes its colour even though no filter ran.
    EXPECT_EQ(panel.button("Option25(2)")->palette().color(QPalette::WindowText),
              QColor(0, 0, 255));
}

TEST_F(NumberFilters, RightButtonRecordsTheStepOnlyWhenTheMenuItemIsChosen) {
    open();
    option1(2).setChecked(true);  // in entry order
    // The first press closes the menu without a choice, the second picks the item that open() has
    // connected to recordTemplateStep.
    ui.popupAnswers = {"", "mnuAdf"};
    pressNumbers(1, {"2", "5", "8"}, Qt::RightButton);
    EXPECT_EQ(steps(), 0);
    // The pending kind is set even when the menu brings no choice, so it does not prove that a
    // step was recorded; the row count does.
    EXPECT_EQ(window->state().PendingStepKind, 11);
    pressNumbers(1, {"2", "5", "8"}, Qt::RightButton);
    ASSERT_EQ(steps(), 1);
    const QSqlRecord step = lastStep();
    EXPECT_EQ(step.value("intCmdnb").toInt(), 11);
    EXPECT_EQ(step.value("sknum").toInt(), 2);
    // Entry order is stored as -1, the database's form of true, so a reader should test for
    // non-zero and not for 1.
    EXPECT_EQ(step.value("xianhou").toInt(), -1);
    EXPECT_EQ(step.value("sk1").toInt(), 5);
    EXPECT_EQ(step.value("sk2").toInt(), 8);
    for (int i = 3; i <= 7; ++i) EXPECT_EQ(step.value(QString("sk%1").arg(i)).toInt(), 0);
    EXPECT_TRUE(out().empty());  // recording filters nothing
}

TEST_F(NumberFilters, ReplayOfAStoredStepFiltersLikeTheButton) {
    open();
    SuperFilterStep step;
    step.kind = StepRestrainNumbers;
    step.sknum = 2;
    step.xianhou = true;
    // Slot 0 is not an entry, and sknum = 2 makes slots 1 and 2 the ones that count. The 9s behind
    // them are carried into EnteredDigits but must not reach the filter.
    step.sk = {0, 2, 1, 9, 9, 9, 9, 9, 9, 9, 9};
    // A stale pattern from an earlier run must not be used: the replay has to build *2**1* from
    // the step's own numbers.
    window->state().LikePattern = "left over";
    EXPECT_TRUE(runSuperFilterStep(*window, step));
    EXPECT_TRUE(option1(2).isChecked());
    EXPECT_EQ(window->state().EnteredDigits[7], 9);
    EXPECT_EQ(out(), every([](const Digits& d) { return holdsInOrder(d, {2, 1}); }));
    EXPECT_EQ(rowOf(2, 0, 1).reason, "相克号过滤*2**1*");
}

TEST_F(NumberFilters, ReleaseOverAnyOrderAsksOnceAndBuildsTheKey) {
    open();
    // Cancel leaves the option selected but the key unbuilt, so the next click asks again. Once
    // the key is ready, further clicks on either option ask nothing, which keeps the total at two
    // messages.
    ui.messageAnswers = {MsgResult::Cancel};
    QTest::mouseClick(&option1(3), Qt::LeftButton);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "是否选定");
    EXPECT_FALSE(window->state().SortedDigitsReady);
    EXPECT_TRUE(option1(3).isChecked());

    ui.messageAnswers = {MsgResult::Ok};
    QTest::mouseClick(&option1(3), Qt::LeftButton);
    EXPECT_TRUE(window->state().SortedDigitsReady);
    // The key is the row's digits in ascending order, 3 0 1 giving 013 and 5 0 5 giving 055, so
    // rows with the same digits share one key whatever their order.
    EXPECT_EQ(db().scalar("SELECT [NumstringArr] FROM [zuhe] WHERE [idx] = ?", {idxOf(3, 0, 1)}),
              "013");
    EXPECT_EQ(db().scalar("SELECT [NumstringArr] FROM [zuhe] WHERE [idx] = ?", {idxOf(5, 0, 5)}),
              "055");
    QTest::mouseClick(&option1(3), Qt::LeftButton);
    QTest::mouseClick(&option1(2), Qt::LeftButton);
    EXPECT_EQ(ui.messages.size(), 2u);  // asked no more

    // TearDown unloads the window once more, so Form_Unload has to bear a second call.
    window->Form_Unload();  // a closing forgets the key
    EXPECT_FALSE(window->state().SortedDigitsReady);
}

TEST(SortEnteredDigits, SortsOnlyTheCountedEntries) {
    // Entries start at slot 1. With a count of 3, the values 5, 3, 9 are sorted and the 1 in slot
    // 4 stays behind them, though it is the smallest.
    std::array<int16_t, 11> digits{0, 5, 3, 9, 1};
    sortEnteredDigits(digits, 3);
    EXPECT_EQ((std::vector<int16_t>(digits.begin() + 1, digits.begin() + 5)),
              (std::vector<int16_t>{3, 5, 9, 1}));
    std::array<int16_t, 11> one{0, 3, 1, 2};
    sortEnteredDigits(one, 1);
    EXPECT_EQ(one[1], 3);
}

}  // namespace
