// The plain logic of the analysis views: grid numbering and answers, the trend scale, the
// probability moments and the pair, triple and follow tables, on small histories in memory.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/digit_grid.h"
#include "analysis/moments.h"
#include "analysis/pair_tables.h"
#include "analysis/trend_series.h"
#include "common/numbers.h"

namespace {

// A history in a DrawDigits-shaped array; draws numbered from 1.
struct History {
    // Draw n sits at index n, so slot 0 stays zeroed and the input is read at n - 1. The number 5
    // is stored as digits 0, 0, 5.
    explicit History(const std::vector<int>& digits) : count(int(digits.size())) {
        for (int n = 1; n <= count; ++n) {
            const int v = digits[n - 1];
            draws[n] = {2004000 + n, v / 100, v / 10 % 10, v % 10};
        }
    }
    DrawArray draws{};
    int count;
};

TEST(DigitGridNumbering, CellsColumnsAndSeparators) {
    // Each position takes ten digit columns and a separator, so the column is 11 * (position - 1)
    // + digit + 1: position 2, digit 5 gives 11 + 5 + 1 = 17.
    EXPECT_EQ(digitColumn(1, 3), 4);
    EXPECT_EQ(digitColumn(2, 5), 17);
    EXPECT_EQ(digitColumn(3, 4), 27);
    struct Case {
        int column, cell;
    };
    // Separator columns 11 and 22 answer with the cell to their left, 10 and 20, while column 33
    // after the last cell gives 0, as column 0 does.
    for (const Case c : {Case{0, 0},
                         {1, 1},
                         {10, 10},
                         {11, 10},
                         {12, 11},
                         {19, 18},
                         {21, 20},
                         {22, 20},
                         {23, 21},
                         {32, 30},
                         {33, 0}}) {
        EXPECT_EQ(cellOfColumn(c.column), c.cell) << "column " << c.column;
    }
    // Cells map to columns and back without loss; the reverse fails at separators, since columns
    // 10 and 11 share cell 10.
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(cellOfColumn(cellColumn(k)), k);
}

TEST(DigitGridAnswers, RecountBoundCountsTheLastDraws) {
    struct Case {
        double v;
        int bound;
    };
    // The bound is the draw count less the rounded answer, and never below 0 here: 500 of 100
    // draws gives 0. Halves round to the even number, so 2.5 becomes 2 and leaves 98, while 3.5
    // becomes 4 and leaves 96.
    for (const Case c : {Case{10, 90}, {99, 1}, {100, 0}, {500, 0}, {2.5, 98}, {3.5, 96}}) {
        EXPECT_EQ(recountBound(c.v, 100), c.bound) << c.v;
    }
}

TEST(DigitGridAnswers, KindsAndComplaints) {
    struct Case {
        std::optional<QString> text;
        AnswerKind kind;
        QString complaint;
    };
    // An empty text counts as a cancel and brings no complaint. Zero is a kind of its own, apart
    // from the negative numbers that are complained about.
    const Case cases[] = {{std::nullopt, AnswerKind::Cancelled, ""},
                          {QString(""), AnswerKind::Cancelled, ""},
                          {QString("0"), AnswerKind::Zero, ""},
                          {QString("abc"), AnswerKind::NotNumber, "请输入数字"},
                          {QString("-3"), AnswerKind::Negative, "请输入一个正数"},
                          {QString("2.5"), AnswerKind::Positive, ""}};
    for (const Case& c : cases) {
        const GridAnswer answer = readGridAnswer(c.text);
        EXPECT_EQ(answer.kind, c.kind) << c.text.value_or("<cancel>").toStdString();
        EXPECT_EQ(answerComplaint(answer.kind), c.complaint);
    }
}

TEST(TrendScale, MaximumChoosesTheRow) {
    struct Case {
        std::optional<int> maximum;
        int top, labels, step, green, white;
    };
    // In each row top equals labels times step, as in 20 * 2 = 40. A maximum equal to a top still
    // fits that row: 160 stays at 160 and 161 moves on to 200. Beyond that the scale stops
    // growing, so 250 also gets 200; a missing or negative maximum gets the smallest row.
    const Case cases[] = {{std::nullopt, 5, 5, 1, 2, 1},
                          {-3, 5, 5, 1, 2, 1},
                          {0, 5, 5, 1, 2, 1},
                          {5, 5, 5, 1, 2, 1},
                          {6, 10, 10, 1, 2, 1},
                          {20, 20, 20, 1, 2, 1},
                          {21, 30, 30, 1, 2, 1},
                          {27, 30, 30, 1, 2, 1},
                          {31, 40, 20, 2, 2, 1},
                          {100, 100, 20, 5, 4, 2},
                          {160, 160, 16, 10, 10, 5},
                          {161, 200, 20, 10, 10, 5},
                          {250, 200, 20, 10, 10, 5}};
    for (const Case& c : cases) {
        const TrendScale s = trendScaleFor(c.maximum);
        EXPECT_EQ(s.top, c.top) << c.maximum.value_or(-99);
        EXPECT_EQ(s.labels, c.labels);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.green, c.green);
        EXPECT_EQ(s.firstWhite, c.white);
        // Thirty labels use a whole 265 where the division would give 265.33.
        EXPECT_NEAR(s.spacing, c.labels == 30 ? 265 : 7960.0 / c.labels, 1e-9);
    }
}

// The texts the moments window shows, rows 1..9 of one position.
std::vector<QString> momentTexts(const std::vector<int>& digitsAtPosition1) {
    // Multiplying by 100 puts the digit in position 1 and zeros in the other two, so only
    // moments[1] is of interest.
    std::vector<int> draws;
    for (int d : digitsAtPosition1) draws.push_back(d * 100);
    const History h(draws);
    const auto moments = probabilityMoments(h.draws, h.count);
    std::vector<QString> texts;
    for (double v : moments[1]) texts.push_back(generalNumber(v));
    return texts;
}

TEST(ProbabilityMoments, RowsAsShown) {
    using T = std::vector<QString>;
    EXPECT_EQ(momentTexts({}), (T{"4.5", "0", "0", "0", "0", "0", "0", "0", "0"}));
    // A single draw sets only the mean; even the rows measured from 4.5 stay 0, although 7 lies
    // 2.5 away from it.
    EXPECT_EQ(momentTexts({7}), (T{"4.5", "7", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(momentTexts({0, 9}),
              (T{"4.5", "4.5", "40.5", "6.36396103067893", "20.25", "0", "40.5", "20.25", "0"}));
    // Around the mean 3 the squares 4, 1 and 9 sum to 14: divided by 2 that is 7, by 3 it is
    // 4.667, and the cubes -8, -1 and 27 average 6. The last three rows repeat this around 4.5,
    // where the squares sum to 20.75.
    EXPECT_EQ(momentTexts({1, 2, 6}), (T{"4.5", "3", "7", "2.64575131106459", "4.66666666666667",
                                         "6", "10.375", "6.91666666666667", "-18.375"}));
    // Equal digits have no spread around their own mean, so rows 3 and 6 are 0, but row 7 measures
    // from 4.5 and is not.
    const T sameDigit = momentTexts({7, 7, 7});
    EXPECT_EQ(sameDigit[2], "0");
    EXPECT_EQ(sameDigit[5], "0");
    EXPECT_NE(sameDigit[6], "0");
}

TEST(ProbabilityMoments, QuotientsAddedOneByOne) {
    // Six quotients 1/6 fall just below 1, so the variance is tiny but not zero.
    const History h({100, 100, 100, 100, 100, 100});
    const PositionMoments m = probabilityMoments(h.draws, h.count)[1];
    // The text is rounded, which hides the shortfall in the mean. The variance is therefore
    // compared as a raw number: a shortfall near 1e-16 squares to about 1e-32.
    EXPECT_EQ(generalNumber(m[1]), "1");
    EXPECT_GT(m[2], 0);
    EXPECT_LT(m[2], 1e-30);
}

TEST(PairTables, PairsOfEveryDraw) {
    const History h({123, 335});
    const DigitPairCounts c = pairTable(h.draws, h.count);
    int total = 0;
    for (const auto& row : c)
        for (int v : row) total += v;
    // Three digits make three pairs per draw, and the larger digit is the first index. In 335 the
    // 5 pairs with both 3s, so c[5][3] is 2.
    EXPECT_EQ(total, 6);
    EXPECT_EQ(c[2][1], 1);
    EXPECT_EQ(c[3][1], 1);
    EXPECT_EQ(c[3][2], 1);
    EXPECT_EQ(c[3][3], 1);
    EXPECT_EQ(c[5][3], 2);
    EXPECT_EQ(pairTable(History({777}).draws, 1)[7][7], 3);
}

TEST(PairTables, TripleCountsEachDrawHoldingTheDigitOnce) {
    // 345 and 543 give the same three pairs, 126 lacks the 3, and 335 adds its pairs once although
    // it holds 3 twice. So c[5][3] is 1 + 1 + 2 = 4.
    const History h({345, 543, 126, 335});
    const DigitPairCounts c = tripleTable(h.draws, h.count, 3);
    DigitPairCounts expected{};
    expected[4][3] = 2;
    expected[5][3] = 4;
    expected[5][4] = 2;
    expected[3][3] = 1;
    EXPECT_EQ(c, expected);
}

TEST(PairTables, TripleAnswers) {
    struct Case {
        std::optional<QString> text;
        TripleAnswerKind kind;
        int digit;
    };
    // Zero is a valid digit here. The range is checked after rounding: 4.6 becomes 5, but 9.5
    // becomes 10 and is refused.
    const Case cases[] = {{std::nullopt, TripleAnswerKind::Cancelled, 0},
                          {QString(""), TripleAnswerKind::Cancelled, 0},
                          {QString("0"), TripleAnswerKind::Digit, 0},
                          {QString("4.6"), TripleAnswerKind::Digit, 5},
                          {QString("9.5"), TripleAnswerKind::OutOfRange, 0},
                          {QString("12"), TripleAnswerKind::OutOfRange, 0},
                          {QString("-1"), TripleAnswerKind::OutOfRange, 0},
                          {QString("abc"), TripleAnswerKind::NotNumber, 0}};
    for (const Case& c : cases) {
        const TripleAnswer a = readTripleAnswer(c.text);
        EXPECT_EQ(a.kind, c.kind) << c.text.value_or("<cancel>").toStdString();
        if (a.kind == TripleAnswerKind::Digit) {
            EXPECT_EQ(a.digit, c.digit);
        }
    }
}

TEST(FollowTable, FollowStatistic) {
    // Lag 0 pairs a draw with the very next one. The two 1s of 119 each count, so every digit of
    // 456 gets 2 under 1.
    const History h({123, 456, 119});
    const DigitPairCounts c = followTable(h.draws, h.count, 0);
    DigitPairCounts expected{};
    for (int e : {1, 2, 3})
        for (int l : {4, 5, 6}) expected[e][l] = 1;
    for (int e : {4, 5, 6}) {
        expected[e][9] = 1;
        expected[e][1] = 2;
    }
    EXPECT_EQ(c, expected);
    const FollowOutlook o = followOutlook(h.draws, h.count, 0, c);
    ASSERT_TRUE(o.hasDraw);
    EXPECT_EQ(o.digits, (std::array<int, 3>{1, 1, 9}));
    EXPECT_EQ(o.rows[0], c[1]);
    EXPECT_EQ(o.rows[2], c[9]);
    // Totals add the rows of all three digits, and a repeated digit's row counts again: c[1] is
    // added twice, giving 2 for 4, 5 and 6, while c[9] is empty.
    EXPECT_EQ(o.totals, (std::array<int, 10>{0, 0, 0, 0, 2, 2, 2, 0, 0, 0}));
}

TEST(FollowTable, JumpStatistic) {
    const History h({123, 456, 119, 278});
    // Lag 1 skips a draw: 123 pairs with 119, and 456 with 278. The outlook then starts from 119,
    // the last draw but one, because the draw to come is two after it.
    const DigitPairCounts c = followTable(h.draws, h.count, 1);
    const FollowOutlook o = followOutlook(h.draws, h.count, 1, c);
    EXPECT_EQ(o.digits, (std::array<int, 3>{1, 1, 9}));
    EXPECT_EQ(o.rows[0][1], 2);
    EXPECT_EQ(o.rows[0][9], 1);
    EXPECT_EQ(o.totals, (std::array<int, 10>{0, 4, 0, 0, 0, 0, 0, 0, 0, 2}));
}

TEST(FollowTable, ShortHistoriesHaveNoPairs) {
    const History one({123});
    EXPECT_EQ(followTable(one.draws, 1, 0), DigitPairCounts{});
    const FollowOutlook o = followOutlook(one.draws, 1, 0, DigitPairCounts{});
    EXPECT_TRUE(o.hasDraw);
    EXPECT_EQ(o.digits, (std::array<int, 3>{1, 2, 3}));
    // With lag 1 the starting draw would be number 0, so there is none, whereas lag 0 can start
    // from draw 1 even before any pair exists.
    EXPECT_FALSE(followOutlook(one.draws, 1, 1, DigitPairCounts{}).hasDraw);
    EXPECT_FALSE(followOutlook(one.draws, 0, 0, DigitPairCounts{}).hasDraw);
}

TEST(FollowTable, OneRepeatedDigitDoesNotOverflow) {
    std::vector<int> draws(4096, 777);
    const History h(draws);
    const DigitPairCounts c = followTable(h.draws, h.count, 0);
    // Each of the 4095 steps adds 3 * 3 pairs, making 36855, more than a signed 16-bit count can
    // hold; the total triples that to 110565.
    EXPECT_EQ(c[7][7], 4095 * 9);
    EXPECT_EQ(followOutlook(h.draws, h.count, 0, c).totals[7], 3 * 4095 * 9);
}

}  // namespace
