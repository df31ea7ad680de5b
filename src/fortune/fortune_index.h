#pragma once
// The fortune index: three periodic cycles of 23, 28 and 33 days counted from the birthday,
// their sum weighted by the buyer type, and the index with its level word for day 0.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Weights of the 28-, 23- and 33-day cycles; they add up to 4, so the sum lies in 0..400.
struct BuyerWeights {
    float w28 = 0;
    float w23 = 0;
    float w33 = 0;
};

constexpr int kDefaultBuyerType = 4;  // 普通型
// Weights of buyer types 1 (冲动型), 2 (理智型), 3 (情绪型) and 4 (普通型); nothing otherwise.
std::optional<BuyerWeights> buyerWeights(int buyerType);

// The curves run over the day in force and the 360 days after it.
constexpr int kChartDays = 361;

// 50 - 50 sin(2 k pi' / period) with k = days mod period and pi' = 3.1415926: 50 at phase 0,
// 0 at the peak, 100 at the trough. days >= 0.
double cycleCurve(int32_t days, int period);

// One day's values: the 28-day value rounded (halves to even), the others unrounded, and
// the weighted sum F (small is good).
struct FortuneDay {
    int16_t y28 = 0;
    float y23 = 0;
    float y33 = 0;
    float F = 0;
};
FortuneDay fortuneDay(int32_t days, const BuyerWeights& weights);

// Everything shown for a date `days` whole days after the birthday (days >= 0).
struct FortuneChart {
    int32_t days = 0;  // whole days from the birthday to day 0
    int16_t phase23 = 0;
    int16_t phase28 = 0;
    int16_t phase33 = 0;
    std::vector<FortuneDay> curve;  // kChartDays entries, day 0 first
    int32_t index = 0;              // 0 .. 400000
    QString level;
};
FortuneChart fortuneChart(int32_t days, const BuyerWeights& weights);

// The largest whole number not above (400 - F0) * 1000.
int32_t fortuneIndex(float F0);
// The level word of v = 400 - F0: "很低", "较低", "一般", "较高", "很好" in steps of 80,
// "千载难逢" outside 0 up to 400 (excluded).
QString FortuneLevel(float v);
