#include "workbench/conditions/pair_pages.h"

#include <QStringList>

#include "workbench/conditions/position_terms.h"

namespace {

// The number of neighbouring ticked pairs (a, b) for which the test holds; the test holds
// "%1" for the earlier digit column and "%2" for the later one. A true comparison counts 1.
PageValue countPairs(const QString& test, const PageInputs& in) {
    const std::vector<int> s = tickedPositions(in);
    QStringList terms{QStringLiteral("0")};
    for (size_t j = 0; j + 1 < s.size(); ++j)
        terms << QLatin1Char('(') + test.arg(digitColumn(s[j]), digitColumn(s[j + 1])) +
                     QLatin1Char(')');
    return {terms.join(" + "), {}};
}

}  // namespace

std::optional<PageValue> computeAscendingPairs(Database&, const ConditionPage&,
                                               const PageInputs& in) {
    return countPairs(QStringLiteral("%2 - %1 = 1"), in);
}

std::optional<PageValue> computeEqualPairs(Database&, const ConditionPage&, const PageInputs& in) {
    return countPairs(QStringLiteral("%1 - %2 = 0"), in);
}

std::optional<PageValue> computeDescendingPairs(Database&, const ConditionPage&,
                                                const PageInputs& in) {
    return countPairs(QStringLiteral("%1 - %2 = 1"), in);
}
