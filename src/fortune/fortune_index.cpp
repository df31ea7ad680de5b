#include "fortune/fortune_index.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/numbers.h"

namespace {
// The cycles have always used this value, not the full pi; the curves depend on it.
constexpr double kCyclePi = 3.1415926;
}  // namespace

std::optional<BuyerWeights> buyerWeights(int buyerType) {
    constexpr float kThird = 4.0f / 3.0f;
    switch (buyerType) {
        case 1:
            return BuyerWeights{1, 2, 1};
        case 2:
            return BuyerWeights{1, 1, 2};
        case 3:
            return BuyerWeights{2, 1, 1};
        case 4:
            return BuyerWeights{kThird, kThird, kThird};
        default:
            return std::nullopt;
    }
}

double cycleCurve(int32_t days, int period) {
    const int k = static_cast<int>(days % period);
    return 50.0 - 50.0 * std::sin(2.0 * k * kCyclePi / period);
}

FortuneDay fortuneDay(int32_t days, const BuyerWeights& weights) {
    FortuneDay day;
    day.y28 = roundToInt16(cycleCurve(days, 28)).value_or(0);  // always within 0..100
    day.y23 = static_cast<float>(cycleCurve(days, 23));
    day.y33 = static_cast<float>(cycleCurve(days, 33));
    // Summed in double and stored once in single precision, so that the three 4/3 weights
    // give exactly 200 on the birthday instead of a hair above it.
    day.F = static_cast<float>(double{weights.w28} * day.y28 + double{weights.w23} * day.y23 +
                               double{weights.w33} * day.y33);
    return day;
}

FortuneChart fortuneChart(int32_t days, const BuyerWeights& weights) {
    FortuneChart chart;
    chart.days = days;
    chart.phase23 = static_cast<int16_t>(days % 23);
    chart.phase28 = static_cast<int16_t>(days % 28);
    chart.phase33 = static_cast<int16_t>(days % 33);
    chart.curve.reserve(kChartDays);
    for (int i = 0; i < kChartDays; ++i) chart.curve.push_back(fortuneDay(days + i, weights));
    const float F0 = chart.curve.front().F;
    chart.index = fortuneIndex(F0);
    chart.level = FortuneLevel(400.0f - F0);
    return chart;
}

int32_t fortuneIndex(float F0) {
    // v is taken in single precision; the product is exact in double, so no rounding of
    // the product can lift it over the next whole number.
    const float v = 400.0f - F0;
    return static_cast<int32_t>(std::floor(static_cast<double>(v) * 1000.0));
}

QString FortuneLevel(float v) {
    static const std::array<std::pair<float, const char16_t*>, 5> kLevels{{{80.0f, u"很低"},
                                                                           {160.0f, u"较低"},
                                                                           {240.0f, u"一般"},
                                                                           {320.0f, u"较高"},
                                                                           {400.0f, u"很好"}}};
    if (v >= 0.0f) {
        for (const auto& [below, word] : kLevels)
            if (v < below) return QString::fromUtf16(word);
    }
    return QStringLiteral("千载难逢");  // also NaN
}
