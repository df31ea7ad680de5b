// The group filters with banker digits and the group-number template match: their results
// over the 1000 combinations, reasons and undo, the group dialogue and its recording.
#include "workbench/filters/group_filters.h"

#include <QTableView>

#include "super_filters_fixture.h"
#include "workbench/combination_model.h"
#include "workbench/filter_state.h"
#include "workbench/filters/group_template_match.h"
#include "workbench/group_template.h"

namespace {

// Checks the group filters against a plain search over all combinations, and then through the
// window. run() hands a request straight to the restrain or keep filter, and
// holdingGroupAndBankers works out independently which rows hold a group and the bankers. The
// dialogue tests queue their answers in the ui before pressing a button, and check the messages,
// the window state and the recorded step. The last tests cover the template match, which takes its
// combinations from [zuheMoban].
class GroupFilters : public SuperFiltersTest {
  protected:
    struct Run {
        std::vector<int16_t> entries;  // in entry order
        int k;
        std::vector<int16_t> bankers;
        // True when the group's digits may stand in any order in the row, false when they must
        // follow the entry order.
        bool orderFree;
    };

    QString run(const Run& r, bool keep) {
        GroupFilterRequest request;
        // Taken from the unsorted entries, so reasons show the digits as entered even when the
        // groups are built from sorted ones.
        request.entryList = groupEntryList(r.entries);
        request.entries = r.entries;
        // An order-free search compares sorted digits, so the entries must be sorted too: 3 1 4
        // has to give *1*3* and not *3*1*. A group of one digit has no order to settle.
        if (r.orderFree && r.k > 1) std::sort(request.entries.begin(), request.entries.end());
        request.groupSize = r.k;
        request.bankers = r.bankers;
        request.bankerCountText = QString::number(r.bankers.size());
        request.orderFree = r.orderFree;
        request.buildSortedKey = r.orderFree;
        return keep ? runKeepGroups(db(), "zuhe", request)
                    : runRestrainGroups(db(), "zuhe", request);
    }

    // Rows that hold a group of k entries and every banker digit.
    static std::set<Digits> holdingGroupAndBankers(const Run& r) {
        std::vector<std::vector<int>> groups;
        const int n = int(r.entries.size());
        // The bits of mask choose the entries, and masks with k bits set are the groups. With
        // three entries and k = 2 these are 3, 5 and 6: first and second, first and third, second
        // and third.
        for (int mask = 0; mask < (1 << n); ++mask) {
            if (__builtin_popcount(unsigned(mask)) != r.k) continue;
            std::vector<int> group;
            // Going up through the slots keeps a group in entry order, which holdsInOrder depends
            // on.
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i)) group.push_back(r.entries[size_t(i)]);
            groups.push_back(group);
        }
        return every([&](const Digits& d) {
            const bool group = std::any_of(groups.begin(), groups.end(), [&](const auto& g) {
                return r.orderFree ? holdsMultiset(d, g) : holdsInOrder(d, g);
            });
            // Without bankers all_of is true, so the group alone decides. A banker may also be one
            // of the group's digits.
            const bool bankers = std::all_of(r.bankers.begin(), r.bankers.end(), [&](int b) {
                return std::find(d.begin(), d.end(), b) != d.end();
            });
            return group && bankers;
        });
    }

    void pressGroup(const char* name, const QStringList& answers,
                    Qt::MouseButton button = Qt::LeftButton) {
        // The answers must be queued before the press, because the dialogue asks for them while
        // the press is handled.
        for (const QString& a : answers) ui.inputAnswers.push_back(a);
        QTest::mousePress(window->panel<SuperFilterPanel>()->button(name), button);
    }
};

TEST(GroupPatterns, EveryChoiceOfKEntriesInSlotOrder) {
    // The number of patterns is the number of ways to choose k slots: 3 of 4 gives 4, 3 of 10
    // gives 120. Too few entries, or a group of four, give none.
    EXPECT_EQ(groupPatterns({1, 2, 3}, 2), (QStringList{"*1*2*", "*1*3*", "*2*3*"}));
    EXPECT_EQ(groupPatterns({3, 3}, 2), (QStringList{"*3*3*"}));
    EXPECT_EQ(groupPatterns({1, 2, 3, 4}, 3).size(), 4);
    EXPECT_EQ(groupPatterns({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 3).size(), 120);
    EXPECT_TRUE(groupPatterns({1, 2}, 3).isEmpty());
    EXPECT_TRUE(groupPatterns({1, 2, 3, 4}, 4).isEmpty());
    EXPECT_EQ(groupEntryList({3, 1, 4}), " 3 1 4");
}

TEST_F(GroupFilters, RestrainTakesOutAndKeepLeavesExactlyTheRowsHoldingAGroupAndTheBankers) {
    const std::vector<Run> runs = {
        {{1, 2, 3}, 2, {}, false},
        {{1, 2, 3}, 2, {}, true},
        {{3, 8}, 1, {}, false},
        {{3, 1, 4}, 2, {4}, true},
        {{7, 2, 5}, 3, {}, false},
        {{7, 2, 5}, 3, {}, true},
        {{3, 3}, 2, {}, false},
        {{1, 2, 3, 4, 5}, 2, {9}, true},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, {5, 0}, false},
    };
    // Rows taken out in advance, some of which hold groups of the runs below; a run must neither
    // bring them back nor change their reason.
    const std::set<int> before = {idxOf(1, 2, 3), idxOf(9, 9, 9), idxOf(3, 1, 4)};
    for (const Run& r : runs) {
        const std::set<Digits> holding = holdingGroupAndBankers(r);
        for (bool keep : {false, true}) {
            resetAll(db(), "zuhe");
            takeOut(before);
            const std::set<Digits> wasOut = out();
            run(r, keep);
            std::set<Digits> expected = wasOut;
            // Of the rows still in, restrain takes out those that hold a group and the bankers,
            // and keep takes out those that do not; comparing with keep covers both.
            for (const Digits& d : every([&](const Digits& d) { return !wasOut.count(d); }))
                if (holding.count(d) != keep) expected.insert(d);
            EXPECT_EQ(out(), expected) << keep << " k=" << r.k << " n=" << r.entries.size();
            for (int idx : before) EXPECT_EQ(row(idx).reason, "earlier");
            undoLast(db(), "zuhe");
            EXPECT_EQ(out(), wasOut);  // undo brings back exactly what the run took out
        }
    }
}

TEST_F(GroupFilters, ReasonsOfEachPass) {
    // The sorted entries 1 3 4 give *1*3*, *1*4* and *3*4*, and a run returns the last pattern it
    // used.
    const Run bankers{{3, 1, 4}, 2, {4}, true};
    EXPECT_EQ(run(bankers, false), "*3*4*");  // entries sorted: 1 3 4; last group 3,4
    // The entry list and the group size stand side by side without a blank, so the 42 is the digit
    // 4 followed by the size 2.
    EXPECT_EQ(rowOf(1, 4, 3).reason, "相克号分组过滤 3 1 42个一组");
    EXPECT_EQ(rowOf(1, 3, 0).reason, " ");  // dropped by a group, back for want of the 4
    EXPECT_EQ(rowOf(1, 3, 0).unslt, 0);

    resetAll(db(), "zuhe");
    // Gives all rows a reason beforehand, to show that keep empties it for the rows it leaves in.
    db().exec("UPDATE [zuhe] SET [Fliter] = 'old'");
    run(bankers, true);
    EXPECT_EQ(rowOf(1, 4, 3).reason, "");  // kept: the reason is emptied
    EXPECT_EQ(rowOf(5, 6, 7).reason, "保留号分组过滤 3 1 42个一组");
    // 1 3 0 holds the group 1 3 but not the banker 4. It falls in the banker pass, so its reason
    // names the last pattern and the number of bankers instead of the entry list.
    EXPECT_EQ(rowOf(1, 3, 0).reason, "保留号分组过滤*3*4*  1胆");
}

TEST_F(GroupFilters, KeepWithoutAnyGroupTakesEverythingOutRestrainNothing) {
    run({{1, 2, 3, 4}, 4, {}, false}, false);
    EXPECT_TRUE(out().empty());
    // No pattern exists for a group of four, so the result is empty. No row can hold a group, and
    // keep therefore takes out all 1000.
    EXPECT_EQ(run({{1, 2, 3, 4}, 4, {}, false}, true), "");
    EXPECT_EQ(out().size(), 1000u);
    EXPECT_EQ(rowOf(1, 2, 3).reason, "保留号分组过滤 1 2 3 44个一组");
}

TEST_F(GroupFilters, DialogueAsksTheGroupAndRunsWithTheBankers) {
    open();
    option1(2).setChecked(true);  // in entry order
    // Total 11 is refused, then 4; group size 5 and the empty answer are refused, then 3; the
    // entries are 2 1 2 1; one banker, the digit 0.
    pressGroup("Option3", {"11", "4", "5", "", "3", "2", "1", "2", "1", "1", "0"});
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text, "请输入1~10之间的数字");
    EXPECT_EQ(ui.messages[1].text, "请输入1~4之间的数字");
    EXPECT_EQ(ui.messages[2].text, "请输入数字");
    EXPECT_EQ(ui.inputs[2].prompt, "请输入相克数字的分组每组数目，大小必须在1~4之间。");
    EXPECT_EQ(ui.inputs.back().prompt, "请输入第1个相克胆");
    const WorkbenchRoleState& s = window->state();
    EXPECT_EQ(s.GroupSize, 3);
    EXPECT_EQ(s.BankerCount.toString(), "1");
    EXPECT_EQ(s.BankerDigits[0], 0);  // 0 is a banker digit like any other
    // Groups of three of 2 1 2 1 in order, each row also holding a 0: none has room for it.
    EXPECT_TRUE(out().empty());
}

TEST_F(GroupFilters, BankerAnswersRestartEndOrKeepThePreviousBankers) {
    open();
    window->state().BankerCount = "1";
    window->state().BankerDigits[0] = 7;
    // Banker count 10: the message, OK, and the dialogue starts again at the total.
    ui.messageAnswers = {MsgResult::Ok};
    // One entry, 5, in groups of one, then the refused banker count 10. After the restart: two
    // entries, 3 and 4, in groups of one, two bankers, the first 6 and the second left empty.
    pressGroup("Option4", {"1", "1", "5", "10", "2", "1", "3", "4", "2", "6", ""});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "请输入1~9之间的数字");
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ui.inputs[4].defaultText, "4");  // the total again
    // The second banker was left empty: nothing ran and the old banker pair stays.
    EXPECT_TRUE(out().empty());
    // The 6 already answered must not show up here: the bankers in the state change only once the
    // dialogue has them all.
    EXPECT_EQ(window->state().BankerCount.toString(), "1");
    EXPECT_EQ(window->state().BankerDigits[0], 7);
    EXPECT_EQ(window->state().BankerDigits[1], 0);

    // A banker digit of 10 is refused and asked again; Cancel ends.
    ui.messages.clear();
    ui.messageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    // The count of one banker is accepted; the digit 10 is answered with OK and asked again, and
    // 11 with Cancel, which ends the dialogue without a run.
    pressGroup("Option4", {"2", "1", "3", "4", "1", "10", "11"});
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "请输入0~9之间的数字");
    EXPECT_TRUE(out().empty());
}

TEST_F(GroupFilters, RightButtonRecordsTheGroupWithoutItsBankers) {
    open();
    // Leftovers of an earlier entry. The step must show 0 in sk4 to sk10 and none of these nines.
    window->state().EnteredDigits.fill(9);
    ui.popupAnswers = {"mnuAdf"};
    // Three entries in groups of two, 2 5 8, with one banker, 5.
    pressGroup("Option4", {"3", "2", "2", "5", "8", "1", "5"}, Qt::RightButton);
    ASSERT_EQ(steps(), 1);
    const QSqlRecord step = lastStep();
    EXPECT_EQ(step.value("intCmdnb").toInt(), 14);
    EXPECT_EQ(step.value("sknum").toInt(), 3);
    EXPECT_EQ(step.value("skzu").toInt(), 2);
    EXPECT_EQ(step.value("xianhou").toInt(), 0);
    EXPECT_EQ(step.value("sk1").toInt(), 2);
    EXPECT_EQ(step.value("sk2").toInt(), 5);
    EXPECT_EQ(step.value("sk3").toInt(), 8);
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(step.value(QString("sk%1").arg(i)).toInt(), 0);
    // The right button records the step and does not run it.
    EXPECT_TRUE(out().empty());

    // Replay uses the bankers the window holds.
    resetAll(db(), "zuhe");
    EXPECT_TRUE(runSuperFilterStep(*window, superFilterStep(step)));
    // The step itself holds no banker, so the 5 in the expected rows comes from the window's
    // state.
    EXPECT_EQ(digitsWhere("[unslt] = 0"), holdingGroupAndBankers({{2, 5, 8}, 2, {5}, true}));
}

TEST_F(GroupFilters, TemplateMatchTakesOutTheTemplatesCombinationsPositionByPosition) {
    db().exec("DELETE FROM [zuheMoban]");
    db().exec(
        "INSERT INTO [zuheMoban]([idx],[fig1],[fig2],[fig3],[unslt]) "
        "VALUES(1,0,1,3,0),(2,5,5,5,-1),(3,1,2,3,0)");
    const int before = idxOf(9, 9, 9), earlier = idxOf(1, 2, 3);
    filterOut("zuhe", {before}, "before");
    takeOut({earlier});
    open();
    window->Option43up();
    // 0 1 3 and 5 5 5 are new, the other two were out before. Digits are compared by position, so
    // 1 0 3 or 3 1 0 stay in, and 1000 - 4 = 996 remain for the title.
    EXPECT_EQ(out(), (std::set<Digits>{{0, 1, 3}, {5, 5, 5}, {1, 2, 3}, {9, 9, 9}}));
    // Only unslt changes: no reason of its own, and the rows already out keep theirs.
    EXPECT_TRUE(rowOf(0, 1, 3).reason.isEmpty());
    EXPECT_EQ(row(earlier).reason, "earlier");
    EXPECT_EQ(window->windowTitle(), "复选组合情况排列总表（每页至多显示10000注）   合计：996注");
    EXPECT_EQ(window->gridModel().headerData(4, Qt::Horizontal).toString(), "选择");
    // No undo point of its own: undo brings back its rows and those of the filter before it.
    undoLast(db(), "zuhe");
    EXPECT_EQ(out(), (std::set<Digits>{{9, 9, 9}}));
}

TEST_F(GroupFilters, TheTemplateWindowHasNoTemplateMatch) {
    addToGroupTemplate(db(), "zuhe");
    SuperFilterPanel& panel = open(WorkbenchRole::GAganZhMb);
    EXPECT_EQ(panel.button("Option43"), nullptr);
    ASSERT_NE(panel.button("Option3"), nullptr);
    SuperFilterStep step;
    step.kind = StepTemplateSame;
    // A recorded template match counts as done in this window even though it has nothing to do
    // there, so the step reports success and no template row goes out.
    EXPECT_TRUE(runSuperFilterStep(*window, step));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuheMoban] WHERE [unslt] <> 0").toInt(), 0);
}

}  // namespace
