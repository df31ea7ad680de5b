#pragma once
// Value computations of the adjacent-pair pages. The pairs are neighbours in the list of
// ticked positions, not in the combination: ticks 1 and 3 make the single pair (1, 3), ticks
// 1, 2, 3 the pairs (1, 2) and (2, 3), fewer than two ticks no pair. canshu of every row, in
// or out, becomes the number of pairs in the page's relation (0..2). They throw DbError.
#include "workbench/conditions/page_row.h"

// OptLs: pairs whose later digit is the earlier digit plus one (no wrap from 9 to 0).
std::optional<PageValue> computeAscendingPairs(Database& db, const ConditionPage& page,
                                               const PageInputs& in);
// OptLt: pairs of equal digits.
std::optional<PageValue> computeEqualPairs(Database& db, const ConditionPage& page,
                                           const PageInputs& in);
// OptNs: pairs whose later digit is the earlier digit minus one.
std::optional<PageValue> computeDescendingPairs(Database& db, const ConditionPage& page,
                                                const PageInputs& in);
