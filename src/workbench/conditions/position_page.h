#pragma once
// The per-position digit page OptW(i), position i + 1: the rule tests the digit itself (a
// list holds it when its character stands anywhere in the text). In range mode canshu first
// takes the digit's parity and the parity ticks Check2 keep only the ticked parity when
// exactly one of the two is ticked; list mode leaves canshu alone and ignores the ticks.
#include "workbench/conditions/page_row.h"

// canshu = the parity of the position's digit (1 odd, 0 even) in range mode. Throws DbError.
std::optional<PageValue> computePositionParity(Database& db, const ConditionPage& page,
                                               const PageInputs& in);
// Range mode: the parity test before the range, with the reason "1位奇偶性" (2位, 3位).
std::vector<RuleCondition> positionParityConditions(const ConditionPage& page,
                                                    const PageInputs& in);
