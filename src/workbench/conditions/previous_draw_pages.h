#pragma once
// Value computations of the previous-draw pages: each compares every combination with the
// latest draw of the history, over the ticked positions (ChkBt), and sets canshu of every
// row, in or out, in one UPDATE; throws DbError. With all three positions ticked a
// combination gets the statistic it would have as the next draw (Equlnum, CnumDx, CnumJo,
// CnumSj). With no draw held there is nothing to compare with: like the first draw of a
// history, whose previous-draw statistics are 0, every row gets 0.
#include <array>
#include <optional>

#include "workbench/conditions/page_table.h"

// The digits of the latest draw, g.DrawDigits at row g.DrawCount; none when g.DrawCount is
// not a draw (0 for an empty history, or outside 1..4096).
std::optional<std::array<int, 3>> latestDraw();

// OptCsq: ticked positions holding the latest draw's digit.
void computeRepeatCount(Database& db, const QString& tableSql, const ConditionPage& page,
                        const PageInputs& in);
// OptDxt: ticked positions whose digit is big (5..9) exactly when the latest draw's is.
void computeSameBigSmall(Database& db, const QString& tableSql, const ConditionPage& page,
                         const PageInputs& in);
// OptJot: ticked positions whose digit has the latest draw's parity.
void computeSameParity(Database& db, const QString& tableSql, const ConditionPage& page,
                       const PageInputs& in);
// OptSjt: pairs of neighbouring ticked positions (1-2 and 2-3, or 1-3 when only those two are
// ticked) that rise, stay equal or fall as the latest draw does at the same positions.
void computeSameRiseFall(Database& db, const QString& tableSql, const ConditionPage& page,
                         const PageInputs& in);
