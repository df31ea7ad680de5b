// The pick operations on g: list order, slots, pick text, enabling rule and the bar rule.
#include "selection/pick_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/state.h"

namespace {

// Drives the pick operations on the shared state g with short scripts of steps and compares the
// result with the expected list and text. A position is stored in several forms that must agree: a
// flag per digit, the list in pick order, the slot of each digit in that list, a count and the
// text. run() applies a script, pickList() reads the order back and expectConsistent() compares
// the forms with each other. Because g outlives a test, it is reset before and after each fixture
// test. The bar rule at the end is plain calculation without g.
enum class Op { Toggle, Add, Whole };
struct Step {
    Op op;
    int arg;  // digit, or 10/11/12 for Whole
};

// Slots count from 1 up to and including PickedCount, which leaves 0 free to mean not picked.
std::vector<int> pickList(int p) {
    std::vector<int> list;
    for (int j = 1; j <= g.PickedCount[p]; ++j) list.push_back(g.PickedDigits[p][j]);
    return list;
}

// The invariants that hold between operations.
void expectConsistent(int p) {
    // The flags are counted separately so that a flag without a matching count shows up. Looking
    // up each picked digit through its slot proves that list and slots point at each other.
    int picked = 0;
    for (int d = 0; d <= 9; ++d) {
        if (g.DigitPicked[p][d]) {
            ++picked;
            EXPECT_EQ(g.PickedDigits[p][g.PickedSlot[p][d]], d) << "slot of " << d;
        } else {
            EXPECT_EQ(g.PickedSlot[p][d], 0) << "slot of unpicked " << d;
        }
    }
    EXPECT_EQ(picked, g.PickedCount[p]);
    EXPECT_EQ(g.PickedText[p], pickedTextOf(p));
}

class PickStateTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    // Returns what the last step alone touched, not the union over the script; an empty script
    // returns no digits.
    TouchedDigits run(int p, const std::vector<Step>& steps) {
        TouchedDigits last;
        for (const Step& step : steps) {
            switch (step.op) {
                case Op::Toggle:
                    last = togglePick(p, step.arg);
                    break;
                case Op::Add:
                    last = addPick(p, step.arg);
                    break;
                case Op::Whole:
                    last = pickWholePosition(p, step.arg);
                    break;
            }
        }
        return last;
    }
};

TEST_F(PickStateTest, OperationsKeepPickOrderAndText) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> list;
        const char* text;
    };
    // Taking 2 out of 7, 2, 5 closes the gap, so 5 moves from slot 3 to slot 2. The text puts a
    // space on both sides of each digit, hence two spaces between neighbours. Whole takes 10 to
    // invert, 11 to clear and 12 to pick all; 13 stands for an unknown operation.
    const Case cases[] = {
        {"toggles append in pick order", {{Op::Toggle, 7}, {Op::Toggle, 2}}, {7, 2}, " 7  2 "},
        {"untoggling moves later picks up",
         {{Op::Toggle, 7}, {Op::Toggle, 2}, {Op::Toggle, 5}, {Op::Toggle, 2}},
         {7, 5},
         " 7  5 "},
        {"toggling the first pick",
         {{Op::Toggle, 1}, {Op::Toggle, 3}, {Op::Toggle, 1}},
         {3},
         " 3 "},
        {"add keeps an existing pick in place",
         {{Op::Toggle, 4}, {Op::Toggle, 9}, {Op::Add, 4}},
         {4, 9},
         " 4  9 "},
        {"add appends a new pick", {{Op::Add, 0}, {Op::Add, 8}}, {0, 8}, " 0  8 "},
        {"invert of nothing picks 0..9",
         {{Op::Whole, 10}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         " 0  1  2  3  4  5  6  7  8  9 "},
        {"invert gives the new picks in rising order",
         {{Op::Toggle, 7}, {Op::Toggle, 2}, {Op::Whole, 10}},
         {0, 1, 3, 4, 5, 6, 8, 9},
         " 0  1  3  4  5  6  8  9 "},
        {"invert of all leaves none", {{Op::Whole, 12}, {Op::Whole, 10}}, {}, ""},
        {"clear", {{Op::Toggle, 6}, {Op::Toggle, 3}, {Op::Whole, 11}}, {}, ""},
        {"pick all after picks",
         {{Op::Toggle, 6}, {Op::Whole, 12}},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         " 0  1  2  3  4  5  6  7  8  9 "},
        {"picks after a clear start at slot 1",
         {{Op::Toggle, 6}, {Op::Toggle, 3}, {Op::Whole, 11}, {Op::Toggle, 3}},
         {3},
         " 3 "},
        {"an unknown whole-position op changes nothing",
         {{Op::Toggle, 5}, {Op::Whole, 13}},
         {5},
         " 5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture resets only once per test, so each case needs its own clean start.
        resetProgramState();
        // Position 2 is used because it has a neighbour on either side for the checks below.
        run(2, c.steps);
        EXPECT_EQ(pickList(2), c.list);
        EXPECT_EQ(g.PickedText[2], QString::fromUtf8(c.text));
        expectConsistent(2);
        EXPECT_EQ(g.PickedCount[1], 0);  // other positions untouched
        EXPECT_EQ(g.PickedCount[3], 0);
    }
}

TEST_F(PickStateTest, SlotsOfUnpickedDigits) {
    run(1, {{Op::Toggle, 7}, {Op::Toggle, 2}, {Op::Toggle, 5}, {Op::Toggle, 2}});
    // 5 was the third pick and moved up when 2 was taken out, so its slot must follow the list.
    EXPECT_EQ(g.PickedSlot[1][5], 2);
    EXPECT_EQ(g.PickedSlot[1][2], 0);
    // Clearing must also zero the slots, or a digit no longer picked would still point into the
    // list.
    run(1, {{Op::Whole, 11}});
    EXPECT_EQ(g.PickedSlot[1][5], 0);
    EXPECT_EQ(g.PickedSlot[1][7], 0);
    EXPECT_FALSE(g.DigitPicked[1][7]);
}

TEST_F(PickStateTest, TouchedDigits) {
    // The returned set tells the caller which digits to redraw. Adding 4 again changes nothing and
    // returns an empty set, while clearing returns all ten even though only 4 and 6 were picked.
    EXPECT_EQ(run(3, {{Op::Toggle, 4}}), TouchedDigits().set(4));
    EXPECT_EQ(run(3, {{Op::Add, 4}}), TouchedDigits()) << "nothing to redraw";
    EXPECT_EQ(run(3, {{Op::Add, 6}}), TouchedDigits().set(6));
    EXPECT_TRUE(run(3, {{Op::Whole, 11}}).all());
}

TEST_F(PickStateTest, OutOfRangeArgumentsChangeNothing) {
    // Covers a position below and above 1 to 3 and a digit below and above 0 to 9.
    for (auto [p, d] : {std::pair{0, 3}, {4, 3}, {1, -1}, {1, 10}}) {
        EXPECT_TRUE(togglePick(p, d).none());
        EXPECT_TRUE(addPick(p, d).none());
    }
    EXPECT_TRUE(pickWholePosition(0, 12).none());
    // Starts at 0 so that a write into the unused index 0 is noticed as well.
    for (int p = 0; p <= 3; ++p) EXPECT_EQ(g.PickedCount[p], 0);
}

TEST_F(PickStateTest, WorkbenchNeedsAPickAtEveryPosition) {
    EXPECT_FALSE(everyPositionPicked());
    togglePick(1, 1);
    togglePick(3, 3);
    // Two of three positions are not enough, and the order in which they are filled does not
    // matter.
    EXPECT_FALSE(everyPositionPicked());
    togglePick(2, 2);
    EXPECT_TRUE(everyPositionPicked());
    pickWholePosition(2, kClearPicks);
    EXPECT_FALSE(everyPositionPicked());
    addPick(2, 9);
    EXPECT_TRUE(everyPositionPicked());
}

TEST(BarRule, FilledShareOfTheBox) {
    // Between 8 and 12 percent the share is (P - 8) / 4, so 10.5 gives 2.5 / 4 = 0.625. Outside
    // that range it stays at 0 or 1.
    const std::pair<double, double> cases[] = {{12.5, 1.0}, {12, 1.0}, {10.5, 0.625}, {10, 0.5},
                                               {9, 0.25},   {8, 0.0},  {0, 0.0},      {-3, 0.0}};
    for (auto [percent, share] : cases)
        EXPECT_DOUBLE_EQ(barFillFraction(percent), share) << percent;
    // In the box's own units the span always ends below the box and starts at 12 - P.
    const BarSpan span = barSpan(10, 1.5);
    // With a factor of 1.5 the top is (12 - 10) * 1.5 = 3 in a box 4 * 1.5 = 6 high. Half the box
    // is filled, as in the table above for 10 percent.
    EXPECT_DOUBLE_EQ(span.top, 3.0);
    EXPECT_DOUBLE_EQ(span.scaleHeight, 6.0);
    EXPECT_GT(span.bottom, span.scaleHeight);
}

}  // namespace
