#pragma once
// Values of the condition pages: each is canshu of every row of a combination table, in or
// out, from its digits fig1..fig3 and the position weights (ChkBt: a position that is not
// ticked contributes nothing), as an SQL expression (see storePageValue).
#include "workbench/conditions/page_row.h"

// OptDs: how many ticked positions hold a big digit (5 to 9).
std::optional<PageValue> computeBigCount(Database& db, const ConditionPage& page,
                                         const PageInputs& in);
// OptJs: how many ticked positions hold an odd digit.
std::optional<PageValue> computeOddCount(Database& db, const ConditionPage& page,
                                         const PageInputs& in);
// Opt3c(i): how many ticked positions hold a digit whose remainder by 3 is i.
std::optional<PageValue> computeRemainder3Count(Database& db, const ConditionPage& page,
                                                const PageInputs& in);
