#pragma once
// Value computations of the sum pages: the digit sum, its unit digit, the sums of the odd,
// even, big and small digits and the sum of the digits' current omission counts, each over
// the ticked positions (ChkBt weights). With all three positions ticked a combination gets
// the statistic it would have as the next draw (Sumnum, Sumgwnum, ZnumJ, ZnumO, ZnumD,
// ZnumX, ZnumY). Each is an SQL expression over the row's digits.
#include "workbench/conditions/page_row.h"

// OptSh: the sum of the digits at the ticked positions.
std::optional<PageValue> computeDigitSum(Database& db, const ConditionPage& page,
                                         const PageInputs& in);
// OptShgw: the unit digit of that sum.
std::optional<PageValue> computeSumUnitDigit(Database& db, const ConditionPage& page,
                                             const PageInputs& in);
// Opt5c(0..3): the sum of the ticked digits that are odd, even, big (5..9) or small (0..4),
// by the page's index.
std::optional<PageValue> computeClassSum(Database& db, const ConditionPage& page,
                                         const PageInputs& in);
// Opt5c(4): the sum of g.CurrentOmission of each ticked position's digit at that position.
// A digit outside 0..9 adds nothing.
std::optional<PageValue> computeOmissionSum(Database& db, const ConditionPage& page,
                                            const PageInputs& in);
