/*
 * Counts which digits turn up together, within one draw or between two draws a fixed lag apart.
 * The table functions share no state: each takes the draws, numbered from 1, limits the count to
 * the array and returns a new table. followOutlook() then reads the rows of a finished follow
 * table for one recent draw.
 */
#include "analysis/pair_tables.h"

#include <algorithm>

#include "common/numbers.h"

namespace {
int clampedCount(int drawCount) { return std::clamp(drawCount, 0, kMaxDraws); }

// Ordering each pair by size puts 2,7 and 7,2 in the same cell. The draw 7,2,7 adds two to [7][2]
// and one to [7][7]. A pair with a value that is not a draw digit is skipped.
void countDigitPairs(DigitPairCounts& counts, const std::array<int32_t, 4>& draw) {
    static constexpr int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
    for (const auto& pair : pairs) {
        const int a = draw[pair[0]], b = draw[pair[1]];
        if (isDrawDigit(a) && isDrawDigit(b)) ++counts[std::max(a, b)][std::min(a, b)];
    }
}
}  // namespace

DigitPairCounts pairTable(const DrawArray& draws, int drawCount) {
    DigitPairCounts counts{};
    for (int n = 1; n <= clampedCount(drawCount); ++n) countDigitPairs(counts, draws[n]);
    return counts;
}

// The pair of the other two digits counts as well: for digit 3, the draw 3,5,8 adds to [5][3],
// [8][3] and [8][5].
DigitPairCounts tripleTable(const DrawArray& draws, int drawCount, int digit) {
    DigitPairCounts counts{};
    for (int n = 1; n <= clampedCount(drawCount); ++n) {
        const auto& draw = draws[n];
        if (draw[1] == digit || draw[2] == digit || draw[3] == digit) countDigitPairs(counts, draw);
    }
    return counts;
}

// The range is tested after rounding, so 8.5 becomes 8 and is accepted, while 9.5 becomes 10 and
// is out of range.
TripleAnswer readTripleAnswer(const std::optional<QString>& answer) {
    if (!answer || answer->isEmpty()) return {TripleAnswerKind::Cancelled, 0};
    const std::optional<double> value = toNumber(*answer);
    if (!value) return {TripleAnswerKind::NotNumber, 0};
    const std::optional<int32_t> whole = roundToInt32(*value);
    if (!whole || !isDrawDigit(*whole)) return {TripleAnswerKind::OutOfRange, 0};
    return {TripleAnswerKind::Digit, *whole};
}

DigitPairCounts followTable(const DrawArray& draws, int drawCount, int lag) {
    DigitPairCounts counts{};
    if (lag < 0) return counts;
    // Starting at lag + 2 makes the first earlier draw number 1. With lag 1 and four draws, draw 1
    // is matched with 3 and draw 2 with 4, each match adding up to nine counts.
    for (int i = lag + 2; i <= clampedCount(drawCount); ++i) {
        const auto& earlier = draws[i - 1 - lag];
        const auto& later = draws[i];
        for (int j = 1; j <= 3; ++j)
            for (int k = 1; k <= 3; ++k)
                if (isDrawDigit(earlier[j]) && isDrawDigit(later[k]))
                    ++counts[earlier[j]][later[k]];
    }
    return counts;
}

// counts must come from followTable() with the same lag. With 100 draws and lag 1 the draw looked
// up is 99.
FollowOutlook followOutlook(const DrawArray& draws, int drawCount, int lag,
                            const DigitPairCounts& counts) {
    FollowOutlook outlook;
    const int s = clampedCount(drawCount) - lag;
    if (lag < 0 || s < 1) return outlook;
    outlook.hasDraw = true;
    for (int p = 1; p <= 3; ++p) {
        const int d = draws[s][p];
        outlook.digits[p - 1] = d;
        // An unusable digit is still reported in digits, but its row stays zero and adds nothing
        // to the totals.
        if (!isDrawDigit(d)) continue;
        outlook.rows[p - 1] = counts[d];
        // A repeated digit adds its row once per position: for 5,5,2 the totals are twice row 5
        // plus row 2.
        for (int c = 0; c < 10; ++c) outlook.totals[c] += counts[d][c];
    }
    return outlook;
}
