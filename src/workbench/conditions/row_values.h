#pragma once
// Page values computed in C++ row by row: a function of the connection called with each
// row's digits and the ChkBt weights, for the values SQL cannot say briefly (the digit-pattern
// and span pages). The function sees the digits at the ticked positions in ascending
// position order.
#include <QtGlobal>
#include <array>

#include "workbench/conditions/page_row.h"

// The digits of a combination, positions 1..3.
using Digits = std::array<int, 3>;

// The values at the ticked positions, in ascending position order.
struct TickedValues {
    std::array<int, 3> value{};
    int count = 0;
};
TickedValues tickedDigits(const Digits& digits, const std::array<int, 3>& weights);

// A value computed in C++ for each row, in the statements that use it: the function `name`
// of the connection (defined here on first use) called with the row's fig1..fig3 and the
// three weights, which it reads back with digitsOf and weightsOf (together: tickedOf).
PageValue rowFunctionValue(Database& db, const char* name, qint64 (*body)(const int* arguments),
                           const PageInputs& in);
Digits digitsOf(const int* arguments);
std::array<int, 3> weightsOf(const int* arguments);
TickedValues tickedOf(const int* arguments);
