#pragma once
// Value computations of the previous-draw pages: each compares every combination with the
// latest draw of the history, over the ticked positions (ChkBt), and sets canshu of every
// row, in or out, in one UPDATE; throws DbError. With all three positions ticked a
// combination gets the statistic it would have as the next draw (Equlnum, CnumDx, CnumJo,
// CnumSj). An empty history compares with row 0 of g.DrawDigits, which is never written and
// reads 0 0 0.
#include <array>
#include <optional>

#include "workbench/conditions/page_row.h"

// The digits of the latest draw, g.DrawDigits at row g.DrawCount (row 0, all zeros, for an
// empty history); none when g.DrawCount lies outside 0..4096, and a page then leaves canshu
// as it stands.
std::optional<std::array<int, 3>> latestDraw();

// OptCsq: ticked positions holding the latest draw's digit.
std::optional<PageValue> computeRepeatCount(Database& db, const ConditionPage& page,
                                            const PageInputs& in);
// OptDxt: ticked positions whose digit is big (5..9) exactly when the latest draw's is.
std::optional<PageValue> computeSameBigSmall(Database& db, const ConditionPage& page,
                                             const PageInputs& in);
// OptJot: ticked positions whose digit has the latest draw's parity.
std::optional<PageValue> computeSameParity(Database& db, const ConditionPage& page,
                                           const PageInputs& in);
// OptSjt: pairs of neighbouring ticked positions (1-2 and 2-3, or 1-3 when only those two are
// ticked) that rise, stay equal or fall as the latest draw does at the same positions.
std::optional<PageValue> computeSameRiseFall(Database& db, const ConditionPage& page,
                                             const PageInputs& in);
