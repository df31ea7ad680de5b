/*
 * Computes nine statistics for each of the three digit positions, about the sample mean and about
 * the fixed ideal mean. probabilityMoments() bounds the draw count and runs positionMoments() once
 * per position. That takes two passes over the draws, because the deviations need the finished
 * mean.
 */
#include "analysis/moments.h"

#include <algorithm>
#include <cmath>

const std::array<QString, kMomentRows>& momentLabels() {
    static const std::array<QString, kMomentRows> labels = {
        QStringLiteral("理想均值"),      QStringLiteral("样本均值"),
        QStringLiteral("样本方差"),      QStringLiteral("样本标准差"),
        QStringLiteral("二阶中心矩"),    QStringLiteral("三阶中心矩"),
        QStringLiteral("理想方差"),      QStringLiteral("理想二阶中心矩"),
        QStringLiteral("理想三阶中心矩")};
    return labels;
}

namespace {
// These values index PositionMoments and must keep the order of momentLabels(), or figures appear
// under the wrong label.
enum Row {
    kIdeal,
    kMean,
    kVariance,
    kDeviation,
    kCentral2,
    kCentral3,
    kIdealVariance,
    kIdeal2,
    kIdeal3
};

// With the digits 2 and 4 the mean is 3, the variance (1 + 1) / 1 = 2 and the second central
// moment (1 + 1) / 2 = 1; about 4.5 the variance is 6.25 + 0.25 = 6.5.
PositionMoments positionMoments(const decltype(Module1::DrawDigits)& draws, int n, int p) {
    PositionMoments v{};
    const double N = n;
    for (int i = 1; i <= n; ++i) v[kMean] += draws[i][p] / N;
    v[kIdeal] = kIdealMean;
    // One draw would make the divisor N - 1 zero, so the variance and moment rows then stay 0.
    if (n > 1) {
        const double m = v[kMean], c = v[kIdeal];
        for (int i = 1; i <= n; ++i) {
            const double dm = draws[i][p] - m, dc = draws[i][p] - c;
            v[kVariance] += dm * dm / (N - 1);
            v[kIdealVariance] += dc * dc / (N - 1);
            v[kCentral2] += dm * dm / N;
            v[kIdeal2] += dc * dc / N;
            v[kCentral3] += dm * dm * dm / N;
            v[kIdeal3] += dc * dc * dc / N;
        }
    }
    v[kDeviation] = std::sqrt(v[kVariance]);
    return v;
}
}  // namespace

std::array<PositionMoments, 4> probabilityMoments(const decltype(Module1::DrawDigits)& draws,
                                                  int drawCount) {
    const int n = std::clamp(drawCount, 0, kMaxDraws);
    std::array<PositionMoments, 4> result{};
    for (int p = 1; p <= 3; ++p) result[p] = positionMoments(draws, n, p);
    return result;
}
