#include "workbench/conditions/pair_pages.h"

#include <QStringList>

namespace {

// The ticked positions (1..3) in ascending order.
std::vector<int> tickedPositions(const PageInputs& in) {
    std::vector<int> positions;
    for (int k = 1; k <= 3; ++k)
        if (in.weights[k - 1] == 1) positions.push_back(k);
    return positions;
}

// The number of neighbouring ticked pairs (a, b) for which the test holds; the test holds
// "%1" for the earlier digit column and "%2" for the later one. A true comparison counts 1.
PageValue countPairs(const QString& test, const PageInputs& in) {
    const std::vector<int> s = tickedPositions(in);
    QStringList terms{QStringLiteral("0")};
    for (size_t j = 0; j + 1 < s.size(); ++j)
        terms << QLatin1Char('(') +
                     test.arg(QStringLiteral("[fig%1]").arg(s[j]),
                              QStringLiteral("[fig%1]").arg(s[j + 1])) +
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
