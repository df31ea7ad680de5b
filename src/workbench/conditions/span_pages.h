#pragma once
// Value computations of the span pages, row by row over every row, in or out: the largest
// minus the smallest of one value per ticked position, the largest starting at 0 and the
// smallest at a fixed start, so no tick gives 0 minus that start. They throw DbError.
#include "history/draw_record.h"
#include "workbench/conditions/row_values.h"

// Where the smallest value starts: the digits' span at 9, the omission span at 99 (one below
// the 100 the history's YlZfnum starts from, so ticked counts all above 99 measure from 99).
constexpr int kDigitSpanStart = 9;
constexpr int kOmissionSpanStart = 99;

// The largest minus the smallest of the values, both comparisons strict.
int spanOf(const TickedValues& values, int smallestStart);

// The omission counts of the digits at their positions (a value outside 0..9 has none: 0).
Digits omissionsOf(const Digits& digits, const OmissionState& omission);

// OptZf: the span of the ticked digits; -9 with no tick.
std::optional<PageValue> computeSpan(Database& db, const ConditionPage& page, const PageInputs& in);
// OptYlZf: the span of the ticked digits' current omission counts (g.CurrentOmission), each
// combination scored as the next draw; with every position ticked and some count below 100 it
// is the YlZfnum the combination would get. -99 with no tick.
std::optional<PageValue> computeOmissionSpan(Database& db, const ConditionPage& page,
                                             const PageInputs& in);
