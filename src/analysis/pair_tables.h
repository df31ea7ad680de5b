#pragma once
// The pair, triple and follow tables: how often two digits came together in one draw, in
// the draws holding one chosen digit, and one draw and a later one.
#include <QString>
#include <array>
#include <optional>

#include "common/state.h"

using DrawArray = decltype(Module1::DrawDigits);
// [digit][digit] counts.
using DigitPairCounts = std::array<std::array<int, 10>, 10>;

// Each draw adds one to (larger, smaller) for its position pairs (1,2), (1,3), (2,3).
DigitPairCounts pairTable(const DrawArray& draws, int drawCount);
// The same over the draws that hold `digit` at least once, each counted once.
DigitPairCounts tripleTable(const DrawArray& draws, int drawCount, int digit);

// The answer to the triple table's question: cancelled, not a number, outside 0..9 after
// rounding halves to even, or the digit.
enum class TripleAnswerKind { Cancelled, NotNumber, OutOfRange, Digit };
struct TripleAnswer {
    TripleAnswerKind kind = TripleAnswerKind::Cancelled;
    int digit = 0;
};
TripleAnswer readTripleAnswer(const std::optional<QString>& answer);

// The follow table for a lag L >= 0: every digit of draw i - 1 - L against every digit of
// draw i, [earlier digit][later digit], for i = L + 2 .. drawCount. Counts are full ints,
// so a history of one repeated digit cannot overflow them.
DigitPairCounts followTable(const DrawArray& draws, int drawCount, int lag);

// Rows 13..15 and 16 of the follow table: the digits of draw s = drawCount - lag (the draw
// L + 1 before the coming one), each with its row of counts, and their column totals.
struct FollowOutlook {
    bool hasDraw = false;  // false when s < 1: no digits, zero totals
    std::array<int, 3> digits{};
    std::array<std::array<int, 10>, 3> rows{};
    std::array<int, 10> totals{};
};
FollowOutlook followOutlook(const DrawArray& draws, int drawCount, int lag,
                            const DigitPairCounts& counts);
