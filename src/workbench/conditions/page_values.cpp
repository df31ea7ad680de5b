#include "workbench/conditions/page_values.h"

#include "common/database.h"

namespace {
// The sum over positions 1..3 of (test on the position's digit) times its weight; a true
// comparison counts 1. The test holds "%1" where the digit column goes.
PageValue countOverPositions(const QString& test, const QVariantList& testParams,
                             const PageInputs& in) {
    QStringList terms;
    PageValue value;
    for (int p = 1; p <= 3; ++p) {
        terms << QStringLiteral("(%1) * ?").arg(test.arg(QStringLiteral("[fig%1]").arg(p)));
        value.params << testParams << in.weights[p - 1];
    }
    value.sql = terms.join(" + ");
    return value;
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
    return countOverPositions(QStringLiteral("%1 % 3 = ?"), {page.buttonIndex}, in);
}
