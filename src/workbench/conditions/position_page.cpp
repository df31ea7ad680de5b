#include "workbench/conditions/position_page.h"

std::optional<PageValue> computePositionParity(Database&, const ConditionPage& page,
                                               const PageInputs& in) {
    if (in.listMode) return std::nullopt;
    return PageValue{QStringLiteral("[%1] % 2").arg(page.testedColumn), {}};
}

std::vector<RuleCondition> positionParityConditions(const ConditionPage& page,
                                                    const PageInputs& in) {
    if (in.listMode) return {};
    // Fails the parity that is not ticked, and nothing when both or neither are ticked.
    return {{QStringLiteral("([canshu] <> ? AND [canshu] = ?)"),
             {in.oddTick, in.evenTick},
             QStringLiteral("?"),
             {QStringLiteral("%1位奇偶性").arg(page.buttonIndex + 1)}}};
}
