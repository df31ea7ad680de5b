#pragma once
// Value computations of the digit-pattern pages, row by row: each row's digits at the ticked
// positions (ChkBt), in ascending position order, give its value, written into canshu of
// every row, in or out. With all three positions ticked the values are the per-draw
// statistics Cpxnum, Casenum and Thsnum of the same digits. They throw DbError.
#include <array>
#include <functional>

#include "workbench/conditions/page_table.h"

// The digits of a combination, positions 1..3.
using Digits = std::array<int, 3>;

// The values at the ticked positions, in ascending position order.
struct TickedValues {
    std::array<int, 3> value{};
    int count = 0;
};
TickedValues tickedDigits(const Digits& digits, const std::array<int, 3>& weights);

// The number of distinct values among the signed differences D(a) - D(b), a > b, of the
// ticked digits: 0 for fewer than two, 1 for two, 1..3 for three (1 3 2 gives 3, 1 2 3 gives 2).
int acValue(const TickedValues& t);
// The number of distinct digits.
int distinctDigitCount(const TickedValues& t);
// The number of digit values that occur at least twice (5 5 5 gives 1).
int repeatedValueCount(const TickedValues& t);

// Sets canshu of every row of the table to valueOf(its digits): one read of the rows, then
// one prepared update per row. The caller's transaction covers it.
using RowValue = std::function<int(const Digits&)>;
void setValuesRowByRow(Database& db, const QString& tableSql, const RowValue& valueOf);

// OptAcz: the AC value of the ticked digits.
void computeAcValue(Database& db, const QString& tableSql, const ConditionPage& page,
                    const PageInputs& in);
// OptSzgs: the number of distinct ticked digits.
void computeDistinctDigits(Database& db, const QString& tableSql, const ConditionPage& page,
                           const PageInputs& in);
// OptThs: the number of digit values that repeat among the ticked digits.
void computeRepeatedDigits(Database& db, const QString& tableSql, const ConditionPage& page,
                           const PageInputs& in);
