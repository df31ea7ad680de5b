#pragma once
// Value computations of the condition pages: each sets canshu of every row of a combination
// table, in or out, from its digits fig1..fig3 and the position weights (ChkBt: a position
// that is not ticked contributes nothing). They throw DbError.
#include "workbench/conditions/page_table.h"

// OptDs: how many ticked positions hold a big digit (5 to 9).
void computeBigCount(Database& db, const QString& tableSql, const ConditionPage& page,
                     const PageInputs& in);
// OptJs: how many ticked positions hold an odd digit.
void computeOddCount(Database& db, const QString& tableSql, const ConditionPage& page,
                     const PageInputs& in);
// Opt3c(i): how many ticked positions hold a digit whose remainder by 3 is i.
void computeRemainder3Count(Database& db, const QString& tableSql, const ConditionPage& page,
                            const PageInputs& in);
