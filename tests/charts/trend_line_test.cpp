// The weighted trend line: prefix weights for the first ten draws, the ten-draw window after,
// and rounding half to even on every stored sum and quotient.
#include "charts/trend_line.h"

#include <gtest/gtest.h>

namespace {

// Element 0 is a placeholder, so the draws count from 1.
std::vector<double> series(std::initializer_list<double> values) {
    std::vector<double> x{0};
    x.insert(x.end(), values);
    return x;
}

struct Case {
    const char* what;
    std::vector<double> x;
    int draw;
    int expected;
};

TEST(WeightedTrendLine, WorkedValues) {
    // In draw 10's window the 100 has weight 1 of 55 in total, and 1.8 rounds to 2. Draw 11's
    // window starts at draw 2, so nothing of it is left.
    const std::vector<double> eleven = series({100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Case cases[] = {
        {"one draw is itself", series({7}), 1, 7},
        {"prefix of two", series({3, 8, 4}), 2, 6},         // 19 / 3
        {"prefix of three", series({3, 8, 4}), 3, 5},       // 31 / 6
        {"a tie rounds to even", series({1, 1, 4}), 3, 2},  // 15 / 6 = 2.5
        {"prefix of four", series({3, 3, 3, 6}), 4, 4},     // 42 / 10
        {"draw 10 still weighs draw 1", eleven, 10, 2},     // 100 / 55
        {"draw 11 drops draw 1", eleven, 11, 0},
        {"digit 0 as deviation", series({-4.5}), 1, -4},  // -4.5 stored as -4
        {"digits 0 then 9", series({-4.5, 4.5}), 2, 2},   // (-4 + 9) / 3
        {"a half stored as 0", series({0.5}), 1, 0},
        {"one and a half stored as 2", series({1.5}), 1, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(weightedTrendLine(c.x)[c.draw], c.expected) << c.what;
}

// Each partial sum is rounded, so the order of adding counts. The first ten draws add from the
// oldest: 0.5 is stored as 0, then 1, 2.5 as 2, and so on up to 25, and 25 / 55 rounds to 0. Later
// draws add from the newest: 5, 9.5 as 10, 14, 17.5 as 18, up to 30, and 30 / 55 rounds to 1.
TEST(WeightedTrendLine, HalvesLoseTheirHalvesInTheRunningSum) {
    std::vector<double> five{0}, nine{0}, zero{0};
    for (int n = 1; n <= 20; ++n) {
        five.push_back(0.5);
        nine.push_back(4.5);
        zero.push_back(-4.5);
    }
    const auto t5 = weightedTrendLine(five), t9 = weightedTrendLine(nine),
               t0 = weightedTrendLine(zero);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(t5[n], 0) << n;
    for (int n = 11; n <= 20; ++n) {
        EXPECT_EQ(t5[n], 1) << n;  // S = 30
        EXPECT_EQ(t9[n], 5) << n;  // S = 250
        EXPECT_EQ(t0[n], -5) << n;
    }
}

TEST(WeightedTrendLine, EmptyAndFullHistory) {
    // Even without element 0 in the input, the result has one.
    EXPECT_EQ(weightedTrendLine({}).size(), 1u);
    EXPECT_EQ(weightedTrendLine({0}), std::vector<int16_t>{0});
    std::vector<double> sums(4097, 27);
    sums[0] = 0;
    const auto trend = weightedTrendLine(sums);
    ASSERT_EQ(trend.size(), 4097u);
    EXPECT_EQ(trend[4096], 27);
    EXPECT_EQ(trend[1], 27);
}

}  // namespace
