// Frequency picks: rankings over Gailv and over the counted ranges of Gailvtmp, the walk
// that passes over earlier picks, the scratch counts, and the commands' questions.
#include "selection/frequency_picks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "selection/selection_commands.h"
#include "selection_fixture.h"

namespace {

using Counts = std::array<std::array<int, 3>, 10>;  // [digit][position - 1]

// Runs the frequency picks on a test history and reads back pick lists, recorded pick calls and
// scratch counts. setGailv() plants finished percentages, which a default range ranks directly; an
// interval or a number of recent draws is first counted into Gailvtmp from the stored draws and
// ranked there. pickOver() calls the picking function itself, while the last tests go through
// frequencyCommand() with prepared answers and a scripted range dialog. Picks live in shared
// state, so tests that loop over cases clear the position before each one.
class FrequencyPickTest : public SelectionTest {
  protected:
    // Percentages of one position in Gailv, by digit.
    void setGailv(int p, const std::array<double, 10>& percents) {
        // Number1 is the digit key for whichever column is written. UPDATE adds no rows, so the
        // ten digit rows must already be in Gailv.
        for (int d = 0; d <= 9; ++d)
            g.dbHistory->exec(
                QStringLiteral("UPDATE Gailv SET Gailv%1 = ? WHERE Number1 = ?").arg(p),
                {percents[d], d});
    }
    // The digit is not read from the table: rows in rowid order stand for digits 0 to 9. Missing
    // rows would leave zeros.
    Counts gailvtmp() {
        Counts counts{};
        QSqlQuery q =
            g.dbHistory->exec("SELECT Gailv1, Gailv2, Gailv3 FROM Gailvtmp ORDER BY rowid");
        for (int d = 0; q.next() && d < 10; ++d)
            for (int c = 0; c < 3; ++c) counts[d][c] = q.value(c).toInt();
        return counts;
    }
    // g.DrawCount is read at the moment of the call, so draws meant to be counted have to be
    // stored before it.
    void pickOver(const RangeChoice& range, Frequency order, const std::vector<int>& positions,
                  int n) {
        frequencyPick(*g.dbHistory, picks, positions, order, n, range, g.DrawCount);
    }
    // Five draws whose counts are easy to read off.
    void storeFive() {
        // Position 1 reads 1, 1, 1, 7, 1: digit 1 four times and 7 once. The two latest draws are
        // 789 and 100.
        storeDraws(
            {{2004001, 123}, {2004002, 145}, {2004003, 163}, {2004004, 789}, {2004005, 100}});
    }

    // Position 1 ranked upwards 7, 5, 3, 0, 1, 2, 4, 6, 8, 9.
    const std::array<double, 10> kRising{4, 5, 6, 3, 7, 2, 8, 1, 9, 10};
};

TEST_F(FrequencyPickTest, WalkPassesOverEarlierPicksAndCountsOnlyNewOnes) {
    setGailv(1, kRising);
    pick(1, {3, 7});
    // Upwards the ranking runs 7, 5, 3, 0. The walk skips 7 and 3 without using up the two picks,
    // and it must not call toggle on them, since toggling a picked digit removes it.
    pickOver({}, Frequency::Low, {1}, 2);
    EXPECT_EQ(picksAt(1), (std::vector<int>{3, 7, 5, 0}));
    EXPECT_EQ(picks.calls, (std::vector<PickCall>{{'T', 1, 5}, {'T', 1, 0}}));
}

TEST_F(FrequencyPickTest, NumberOfPicksAgainstWhatIsLeft) {
    setGailv(2, kRising);
    struct Case {
        int n;
        std::vector<int> before;
        std::vector<int> after;
    };
    // Asking for 12 with eight digits already picked ends after the two that are left, 9 before 8.
    // Zero and negative numbers pick nothing and leave earlier picks alone.
    const Case cases[] = {
        {10, {}, {9, 8, 6, 4, 2, 1, 0, 3, 5, 7}},  // all ten, most frequent first
        {12, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 9, 8}},
        {0, {4}, {4}},
        {-3, {}, {}},
    };
    for (const Case& c : cases) {
        // Without clearing, the digits of the previous case would count as earlier picks.
        pickWholePosition(2, kClearPicks);
        pick(2, c.before);
        pickOver({}, Frequency::High, {2}, c.n);
        EXPECT_EQ(picksAt(2), c.after) << "n = " << c.n;
    }
}

TEST_F(FrequencyPickTest, EqualValuesRankDigitsInAscendingOrder) {
    // High is not Low read backwards: with all values equal both directions take 0, 1, 2, where a
    // reversed list would give 9, 8, 7.
    for (const Frequency order : {Frequency::High, Frequency::Low}) {
        pickWholePosition(3, kClearPicks);
        pickOver({}, order, {3}, 3);  // the template's Gailv holds 0 for every digit
        EXPECT_EQ(picksAt(3), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(FrequencyPickTest, IntervalCountsIncludeBothBoundsAndReversedBoundsCountNothing) {
    storeFive();
    // The bounds take in 145, 163 and 789 and leave out the first and last draw. Position 1
    // therefore has 1 twice and 7 once.
    countIntoGailvtmp(*g.dbHistory, {1, 2, 3}, {PickRange::Interval, 2004002, 2004004, 0}, 5);
    Counts expected{};
    expected[1][0] = 2;  // 145, 163, 789
    expected[7][0] = 1;
    expected[4][1] = expected[6][1] = expected[8][1] = 1;
    expected[5][2] = expected[3][2] = expected[9][2] = 1;
    EXPECT_EQ(gailvtmp(), expected);

    // Reversed bounds are not swapped. The zeros also show that a new count replaces the one above
    // instead of adding to it.
    countIntoGailvtmp(*g.dbHistory, {1, 2, 3}, {PickRange::Interval, 2004004, 2004002, 0}, 5);
    EXPECT_EQ(gailvtmp(), Counts{});
}

TEST_F(FrequencyPickTest, RecentDrawsCountTheLastNAndAllWhenNExceedsTheHistory) {
    storeFive();
    // The last two draws start with 7 and 1, so each is counted once.
    countIntoGailvtmp(*g.dbHistory, {1}, {PickRange::RecentDraws, 0, 0, 2}, g.DrawCount);
    EXPECT_EQ(gailvtmp()[7][0], 1);
    EXPECT_EQ(gailvtmp()[1][0], 1);
    countIntoGailvtmp(*g.dbHistory, {1}, {PickRange::RecentDraws, 0, 0, 100}, g.DrawCount);
    EXPECT_EQ(gailvtmp()[1][0], 4);
    EXPECT_EQ(gailvtmp()[7][0], 1);
    // N = 0 must still wipe the counts left by the call before.
    countIntoGailvtmp(*g.dbHistory, {1}, {PickRange::RecentDraws, 0, 0, 0}, g.DrawCount);
    EXPECT_EQ(gailvtmp(), Counts{});
}

TEST_F(FrequencyPickTest, OnlyTheServedColumnIsRewritten) {
    storeFive();
    // 99 is a marker that counting five draws cannot produce, so a column still holding it was not
    // written.
    g.dbHistory->exec("UPDATE Gailvtmp SET Gailv1 = 99, Gailv2 = 99, Gailv3 = 99");
    pickOver({PickRange::RecentDraws, 0, 0, 2}, Frequency::Low, {2}, 0);  // N = 0 still counts
    for (const auto& row : gailvtmp()) {
        EXPECT_EQ(row[0], 99);
        EXPECT_EQ(row[2], 99);
    }
    EXPECT_EQ(gailvtmp()[8][1] + gailvtmp()[0][1], 2);  // 789 and 100
}

TEST_F(FrequencyPickTest, AllPositionCommandCountsFirstThenPicksPositionsInTurn) {
    storeFive();
    pickOver({PickRange::Interval, 2004002, 2004004, 0}, Frequency::High, {1, 2, 3}, 1);
    // Position 1 has a clear winner, 1 with two hits. Positions 2 and 3 are ties of 4, 6, 8 and 5,
    // 3, 9, settled by the smallest digit.
    EXPECT_EQ(picks.calls, (std::vector<PickCall>{{'T', 1, 1}, {'T', 2, 4}, {'T', 3, 3}}));
    EXPECT_EQ(gailvtmp()[3][2], 1);
}

TEST_F(FrequencyPickTest, CommandAnswersRoundHalvesToEvenAndUnreadableGiveNothing) {
    setGailv(1, kRising);
    struct Case {
        std::optional<QString> answer;
        int picked;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Spaces around a number are
    // ignored, while text, an empty box and Cancel all pick nothing.
    const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {" 3 ", 3},
                          {"abc", 0}, {"", 0},    {std::nullopt, 0}};
    for (const Case& c : cases) {
        pickWholePosition(1, kClearPicks);
        ui.inputAnswers = {c.answer};
        frequencyCommand(picks, Frequency::High, {1});
        EXPECT_EQ(g.PickedCount[1], c.picked) << c.answer.value_or("<Cancel>").toStdString();
    }
    // The range dialog is shown every time, also when nothing is to be picked.
    EXPECT_EQ(ui.modalsShown.count("frmXhfw"), 6);
}

TEST_F(FrequencyPickTest, CommandQuestionsByKind) {
    // Answers of 0 let both commands run through without picking, as only the wording matters
    // here. Low covers three positions yet asks once, which the size of 2 below confirms.
    ui.inputAnswers = {"0", "0"};
    frequencyCommand(picks, Frequency::High, {1});
    frequencyCommand(picks, Frequency::Low, {1, 2, 3});
    ASSERT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(ui.inputs[0].title, "高频选号");
    EXPECT_EQ(ui.inputs[0].prompt,
              "请在下面填写需要选择的历史号码中高频（出现概率比较大）的号码的个数，"
              "软件将从高到底自动检索相应个数的号码并选号");
    EXPECT_EQ(ui.inputs[1].title, "低频选号");
    EXPECT_EQ(ui.inputs[1].prompt,
              "请在下面填写需要选择的历史号码中低频（出现概率比较小）的号码的个数，"
              "软件将从高到底自动检索相应个数的号码并选号");
    for (const auto& asked : ui.inputs) EXPECT_EQ(asked.defaultText, "2");
}

TEST_F(FrequencyPickTest, CommandCountsOverTheIntervalChosenInTheDialog) {
    storeFive();
    setGailv(1, kRising);  // would pick 9 over all draws
    ui.inputAnswers = {"1"};
    // Runs in place of the user while the dialog is open. Only the lower bound is typed; the upper
    // one stays at the suggested last draw, which is why the draws are stored first.
    ui.onModal = [](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("Option1(1)")->setChecked(true);
        dialog.findChild<QLineEdit*>("Text1(0)")->setText("2004004");
        dialog.findChild<QPushButton*>("Command1")->click();
        return dialog.result();
    };
    // 7 and 1 tie with one hit each and the smaller digit wins. Ranking the planted percentages
    // instead would give 9.
    frequencyCommand(picks, Frequency::High, {1});
    EXPECT_EQ(picksAt(1), (std::vector<int>{1}));  // 2004004 and 2004005: 7 once, 1 once
}

}  // namespace
