#pragma once
// A history in memory for the chart tests: draws given as three-digit numbers, derived the
// way the history module derives them, with the arrays marked loaded.
#include <gtest/gtest.h>

#include <vector>

#include "common/state.h"
#include "history/draw_record.h"

inline void setHistory(const std::vector<int>& numbers) {
    resetProgramState();
    const int count = int(numbers.size());
    for (int n = 1; n <= count; ++n) {
        const int d = numbers[n - 1];
        g.DrawDigits[n] = {2004000 + n, d / 100, d / 10 % 10, d % 10};
        DeriveDrawParams(n);
    }
    g.DrawCount = static_cast<int16_t>(count);
    g.ParamArraysLoaded = true;
}

// `count` draws cycling through the given numbers.
inline std::vector<int> cycle(int count, const std::vector<int>& numbers) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(numbers[i % numbers.size()]);
    return draws;
}

class ChartsTest : public ::testing::Test {
  protected:
    void TearDown() override { resetProgramState(); }
};
