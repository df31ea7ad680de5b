#pragma once
// Values of the digit-pattern pages, computed in C++ row by row: each row's digits at the
// ticked positions (ChkBt), in ascending position order, give its value. With all three
// positions ticked the values are the per-draw statistics Cpxnum, Casenum and Thsnum of the
// same digits.
#include "workbench/conditions/row_values.h"

// The number of distinct values among the signed differences D(a) - D(b), a > b, of the
// ticked digits: 0 for fewer than two, 1 for two, 1..3 for three (1 3 2 gives 3, 1 2 3 gives 2).
int acValue(const TickedValues& t);
// The number of distinct digits.
int distinctDigitCount(const TickedValues& t);
// The number of digit values that occur at least twice (5 5 5 gives 1).
int repeatedValueCount(const TickedValues& t);

// OptAcz: the AC value of the ticked digits.
std::optional<PageValue> computeAcValue(Database& db, const ConditionPage& page,
                                        const PageInputs& in);
// OptSzgs: the number of distinct ticked digits.
std::optional<PageValue> computeDistinctDigits(Database& db, const ConditionPage& page,
                                               const PageInputs& in);
// OptThs: the number of digit values that repeat among the ticked digits.
std::optional<PageValue> computeRepeatedDigits(Database& db, const ConditionPage& page,
                                               const PageInputs& in);
