// Omission picks: the bound against the last Ylqs row, the order of the added picks, the
// answers of the question, and a history without draws.
#include "selection/omission_picks.h"

#include "selection/selection_commands.h"
#include "selection_fixture.h"

namespace {

// Checks which digits the omission picks add for a bound, first by calling omissionPick() and then
// through the command with prepared answers. The setup writes two Ylqs rows, and only the later
// one may decide. Each position has a different pattern of values, so reading the wrong position's
// columns gives a wrong list. Picks are only ever added, so the loops clear the positions between
// cases.
class OmissionPickTest : public SelectionTest {
  protected:
    // Position 1: 0, 7, 3, 12, 1, 6, 2, 9, 4, 5 for digits 0..9; position 2: the digit
    // itself; position 3: 9 minus the digit. An earlier row shows only the last one counts.
    void SetUp() override {
        SelectionTest::SetUp();
        // If this row were used, its 50s would satisfy the bound of 13 that is expected to pick
        // nothing.
        writeYlqs({50, 50, 50, 50, 50, 50, 50, 50, 50, 50});
        writeYlqs({0, 7, 3, 12, 1, 6, 2, 9, 4, 5});
    }
    void writeYlqs(const std::array<int, 10>& first) {
        QStringList fields;
        QVariantList values;
        for (int p = 1; p <= 3; ++p)
            for (int d = 0; d <= 9; ++d) {
                // The field number joins position and digit: position 2, digit 7 is ylqs27. Names
                // and values are appended together so that the 30 placeholders line up.
                fields << QStringLiteral("ylqs%1").arg(10 * p + d);
                values << (p == 1 ? first[d] : p == 2 ? d : 9 - d);
            }
        g.dbHistory->exec(QStringLiteral("INSERT INTO Ylqs(%1) VALUES(%2)")
                              .arg(fields.join(','), QStringList(30, "?").join(',')),
                          values);
    }
};

TEST_F(OmissionPickTest, BoundIsInclusiveAndPicksComeInDigitOrder) {
    struct Case {
        OmissionTest test;
        int bound;
        std::vector<int> p1, p2, p3;
    };
    // At position 1 the values 7, 12, 6 and 9 belong to digits 1, 3, 5 and 7, so a bound of 6
    // includes digit 5 exactly on the limit. The bounds 13 and -1 lie just outside the stored
    // range of 0 to 12.
    const Case cases[] = {
        {OmissionTest::AtLeast, 6, {1, 3, 5, 7}, {6, 7, 8, 9}, {0, 1, 2, 3}},
        {OmissionTest::AtMost, 3, {0, 2, 4, 6}, {0, 1, 2, 3}, {6, 7, 8, 9}},
        {OmissionTest::AtLeast, 13, {}, {}, {}},
        {OmissionTest::AtMost, -1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        for (int p = 1; p <= 3; ++p) pickWholePosition(p, kClearPicks);
        omissionPick(*g.dbHistory, picks, c.test, c.bound);
        EXPECT_EQ(picksAt(1), c.p1) << c.bound;
        EXPECT_EQ(picksAt(2), c.p2) << c.bound;
        EXPECT_EQ(picksAt(3), c.p3) << c.bound;
    }
}

TEST_F(OmissionPickTest, EarlierPicksStayFirstAndAreNeverRemoved) {
    pick(1, {2});
    // Digit 2 has an omission of 3 and fails the bound, yet it stays first. The new digits follow
    // in digit order.
    omissionPick(*g.dbHistory, picks, OmissionTest::AtLeast, 6);
    EXPECT_EQ(picksAt(1), (std::vector<int>{2, 1, 3, 5, 7}));
    EXPECT_EQ(g.PickedText[1], " 2  1  3  5  7 ");
    // Adding leaves a picked digit alone, whereas a toggle would take it out.
    for (const PickCall& call : picks.calls) EXPECT_EQ(call.op, 'A');
}

TEST_F(OmissionPickTest, CommandAnswers) {
    struct Case {
        OmissionTest test;
        std::optional<QString> answer;
        std::vector<int> p1;
    };
    // With 7.5 rounded to 8, digit 1 with its 7 drops out and only 12 and 9 remain. Blank input,
    // spaces included, picks nothing, while unreadable text counts as 0 and so picks digit 0 under
    // AtMost.
    const Case cases[] = {
        {OmissionTest::AtLeast, "6.5", {1, 3, 5, 7}},  // halves go to the even 6
        {OmissionTest::AtLeast, "7.5", {3, 7}},        // and 7.5 to 8
        {OmissionTest::AtLeast, std::nullopt, {}},     // Cancel picks nothing
        {OmissionTest::AtLeast, "", {}},               // nor does OK on an empty box
        {OmissionTest::AtMost, " ", {}},
        {OmissionTest::AtMost, "x", {0}},      // unreadable: 0, the latest draw
        {OmissionTest::AtMost, "40000", {0}},  // out of range: 0
    };
    for (const Case& c : cases) {
        pickWholePosition(1, kClearPicks);
        ui.inputAnswers = {c.answer};
        omissionCommand(picks, c.test);
        EXPECT_EQ(picksAt(1), c.p1) << c.answer.value_or("<Cancel>").toStdString();
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OmissionPickTest, CommandQuestions) {
    // No omission reaches 100 or falls to -5, so the questions are asked without a single pick
    // call.
    ui.inputAnswers = {"100", "-5"};
    omissionCommand(picks, OmissionTest::AtLeast);
    omissionCommand(picks, OmissionTest::AtMost);
    ASSERT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(ui.inputs[0].title, "高次遗漏选号");
    EXPECT_EQ(ui.inputs[0].defaultText, "6");
    EXPECT_EQ(
        ui.inputs[0].prompt,
        "请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于或等于“6”的号码），"
        "软件将自动检索相应号码并选号");
    EXPECT_EQ(ui.inputs[1].title, "低次遗漏选号");
    EXPECT_EQ(ui.inputs[1].defaultText, "3");
    EXPECT_EQ(
        ui.inputs[1].prompt,
        "请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于或等于“3”的号码），"
        "软件将自动检索相应号码并选号");
    EXPECT_TRUE(picks.calls.empty());
}

TEST_F(OmissionPickTest, HistoryWithoutDrawsPicksNothing) {
    g.dbHistory->exec("DELETE FROM Ylqs");
    // AtLeast 0 would take all ten digits if the missing row were read as zeros.
    for (const OmissionTest test : {OmissionTest::AtLeast, OmissionTest::AtMost})
        EXPECT_EQ(omissionPick(*g.dbHistory, picks, test, 0), 0);
    EXPECT_TRUE(picks.calls.empty());
}

}  // namespace
