#pragma once
// The digit charts' data: the digits of every draw, oldest first, and how often each digit
// came at each position.
#include <array>

#include "analysis/digit_lanes.h"
#include "common/state.h"

// The three digits of draws 1..drawCount.
DrawnDigits drawnDigits(const decltype(Module1::DrawDigits)& draws, int drawCount);

// [position 1..3][digit] counts; the ten counts of a position add up to drawCount.
using PieCounts = std::array<std::array<int, 10>, 4>;
PieCounts digitPieCounts(const decltype(Module1::DrawDigits)& draws, int drawCount);
