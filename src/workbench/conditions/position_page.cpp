#include "workbench/conditions/position_page.h"

#include "common/database.h"

void computePositionParity(Database& db, const QString& tableSql, const ConditionPage& page,
                           const PageInputs& in) {
    if (in.listMode) return;
    db.exec(QStringLiteral("UPDATE %1 SET [canshu] = [%2] % 2").arg(tableSql, page.testedColumn));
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
