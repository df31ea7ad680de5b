/*
 * Builds the SQL for three pages that count digits by a test. Each passes its test to
 * countOverPositions, which puts in the digit column and lets weightedSum multiply the outcome by
 * the position's weight; no database is touched here.
 */
#include "workbench/conditions/page_values.h"

#include "workbench/conditions/position_terms.h"

namespace {
// The number of ticked positions whose digit passes the test, which holds "%1" where the
// digit column goes.
PageValue countOverPositions(const QString& test, const QVariantList& testParams,
                             const PageInputs& in) {
    return weightedSum(
        [&](int p) {
            return PositionTerm{test.arg(digitColumn(p)), testParams};
        },
        in);
}
}  // namespace

std::optional<PageValue> computeBigCount(Database&, const ConditionPage&, const PageInputs& in) {
    return countOverPositions(QStringLiteral("%1 > 4"), {}, in);
}

std::optional<PageValue> computeOddCount(Database&, const ConditionPage&, const PageInputs& in) {
    return countOverPositions(QStringLiteral("%1 % 2 = 1"), {}, in);
}

std::optional<PageValue> computeRemainder3Count(Database&, const ConditionPage& page,
                                                const PageInputs& in) {
    // The member index doubles as the remainder: digit 7 counts for member 1.
    return countOverPositions(QStringLiteral("%1 % 3 = ?"), {page.buttonIndex}, in);
}
