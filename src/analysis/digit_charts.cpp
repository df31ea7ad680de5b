/*
 * Turns the 1-based draw table into the charts' data; a negative draw count gives an empty result
 * and one above kMaxDraws is cut to it.
 */
#include "analysis/digit_charts.h"

#include <algorithm>

DrawnDigits drawnDigits(const decltype(Module1::DrawDigits)& draws, int drawCount) {
    DrawnDigits digits;
    const int n = std::clamp(drawCount, 0, kMaxDraws);
    digits.reserve(n);
    for (int i = 1; i <= n; ++i) digits.push_back({draws[i][1], draws[i][2], draws[i][3]});
    return digits;
}

PieCounts digitPieCounts(const decltype(Module1::DrawDigits)& draws, int drawCount) {
    PieCounts counts{};
    const int n = std::clamp(drawCount, 0, kMaxDraws);
    for (int p = 1; p <= 3; ++p)
        for (int i = 1; i <= n; ++i) {
            const int d = draws[i][p];
            // A value outside 0..9 is left out, as it would index past the ten counters.
            if (d >= 0 && d <= 9) ++counts[p][d];
        }
    return counts;
}
