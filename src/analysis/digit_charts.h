#pragma once
// The digit charts' series: the digits of one position over every draw, oldest first, and
// how often each digit came at each position.
#include <QList>
#include <QPointF>
#include <array>

#include "common/state.h"

// (n, digit of draw n at the position) for n = 1..drawCount.
QList<QPointF> digitLine(const decltype(Module1::DrawDigits)& draws, int drawCount, int position);

// [position 1..3][digit] counts; the ten counts of a position add up to drawCount.
using PieCounts = std::array<std::array<int, 10>, 4>;
PieCounts digitPieCounts(const decltype(Module1::DrawDigits)& draws, int drawCount);

// The step between labelled values of an axis over `span` that keeps every label a whole
// number and distinct: 1, 2 or 5 times a power of ten, the smallest that needs at most
// maxSteps steps.
int wholeLabelStep(double span, int maxSteps);
