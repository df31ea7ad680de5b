#pragma once
// The probability moments of the drawn digits of each position over the whole history:
// sample mean, variance, deviation and central moments, and the same about the ideal mean.
#include <QString>
#include <array>

#include "common/state.h"

constexpr double kIdealMean = 4.5;
constexpr int kMomentRows = 9;

// The nine values of one position in the order of the window's rows 1..9.
using PositionMoments = std::array<double, kMomentRows>;

// Row labels 1..9 ("理想均值" .. "理想三阶中心矩").
const std::array<QString, kMomentRows>& momentLabels();

// Positions 1..3 (index 0 unused). Every term is divided by its divisor before it is added,
// in draw order; with N = 0 the mean stays 0, the variance and moment rows need N > 1.
std::array<PositionMoments, 4> probabilityMoments(const decltype(Module1::DrawDigits)& draws,
                                                  int drawCount);
