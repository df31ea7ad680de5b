#include "charts/trend_line.h"

#include "common/numbers.h"

namespace {
constexpr int kAverageSpan = 10;
constexpr double kFullDivisor = 55;  // 1 + 2 + ... + 10

// Every stored sum and quotient is a 16-bit integer rounded half to even; the values of the
// charts stay far inside its range.
int16_t round16(double value) { return roundToInt16(value).value_or(0); }

double weightedSum(const std::vector<double>& x, int n) {
    int16_t sum = 0;
    if (n <= kAverageSpan) {
        for (int j = 1; j <= n; ++j) sum = round16(sum + j * x[j]);
    } else {
        for (int i = 0; i < kAverageSpan; ++i) sum = round16(sum + (kAverageSpan - i) * x[n - i]);
    }
    return sum;
}
}  // namespace

std::vector<int16_t> weightedTrendLine(const std::vector<double>& x) {
    const int count = x.empty() ? 0 : static_cast<int>(x.size()) - 1;
    std::vector<int16_t> trend(count + 1, 0);
    for (int n = 1; n <= count; ++n) {
        const double divisor = n <= kAverageSpan ? n * (n + 1) / 2.0 : kFullDivisor;
        trend[n] = round16(weightedSum(x, n) / divisor);
    }
    return trend;
}
