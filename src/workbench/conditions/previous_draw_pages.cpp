#include "workbench/conditions/previous_draw_pages.h"

#include <QStringList>
#include <functional>
#include <vector>

#include "common/state.h"
#include "workbench/conditions/position_terms.h"

namespace {

using Draw = std::array<int, 3>;

// -1 falling, 0 equal, 1 rising: the same sign the database gives for the combination's side.
int direction(int earlier, int later) { return (later > earlier) - (later < earlier); }

// The number of ticked positions whose test holds. The test holds "%1" for the
// combination's digit and one "?" for the latest draw's side, settled here from its digit.
std::optional<PageValue> compareByPosition(const PageInputs& in, const QString& test,
                                           const std::function<int(int digit)>& drawSide) {
    const std::optional<Draw> draw = latestDraw();
    if (!draw) return std::nullopt;  // no row to compare with: canshu keeps the last page's values
    return weightedSum(
        [&](int p) {
            return PositionTerm{test.arg(digitColumn(p)), {drawSide((*draw)[p - 1])}};
        },
        in);
}

}  // namespace

std::optional<std::array<int, 3>> latestDraw() {
    const int n = g.DrawCount;
    if (n < 0 || n > kMaxDraws) return std::nullopt;
    const auto& row = g.DrawDigits[n];
    return Draw{row[1], row[2], row[3]};
}

std::optional<PageValue> computeRepeatCount(Database&, const ConditionPage&, const PageInputs& in) {
    return compareByPosition(in, QStringLiteral("%1 = ?"), [](int d) { return d; });
}

std::optional<PageValue> computeSameBigSmall(Database&, const ConditionPage&,
                                             const PageInputs& in) {
    return compareByPosition(in, QStringLiteral("(%1 > 4) = ?"),
                             [](int d) { return d > 4 ? 1 : 0; });
}

std::optional<PageValue> computeSameParity(Database&, const ConditionPage&, const PageInputs& in) {
    return compareByPosition(in, QStringLiteral("%1 % 2 = ?"), [](int d) { return d % 2; });
}

std::optional<PageValue> computeSameRiseFall(Database&, const ConditionPage&,
                                             const PageInputs& in) {
    const std::vector<int> ticked = tickedPositions(in);
    const std::optional<Draw> draw = latestDraw();
    if (!draw) return std::nullopt;  // no row to compare with: canshu keeps the last page's values
    QStringList terms;
    QVariantList params;
    for (size_t j = 0; j + 1 < ticked.size(); ++j) {
        const int a = ticked[j], b = ticked[j + 1];
        const QString fa = digitColumn(a), fb = digitColumn(b);
        terms << QStringLiteral("(((%2 > %1) - (%2 < %1)) = ?)").arg(fa, fb);
        params << direction((*draw)[a - 1], (*draw)[b - 1]);
    }
    return PageValue{terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" + ")),
                     params};
}
