#include "workbench/conditions/page_values.h"

#include "common/database.h"

namespace {
// canshu = the sum over positions 1..3 of (test on the position's digit) times its weight;
// a true comparison counts 1. The test holds "%1" where the digit column goes.
void countOverPositions(Database& db, const QString& tableSql, const QString& test,
                        const QVariantList& testParams, const PageInputs& in) {
    QStringList terms;
    QVariantList params;
    for (int p = 1; p <= 3; ++p) {
        terms << QStringLiteral("(%1) * ?").arg(test.arg(QStringLiteral("[fig%1]").arg(p)));
        params << testParams << in.weights[p - 1];
    }
    db.exec(QStringLiteral("UPDATE %1 SET [canshu] = ").arg(tableSql) + terms.join(" + "), params);
}
}  // namespace

void computeBigCount(Database& db, const QString& tableSql, const ConditionPage&,
                     const PageInputs& in) {
    countOverPositions(db, tableSql, QStringLiteral("%1 > 4"), {}, in);
}

void computeOddCount(Database& db, const QString& tableSql, const ConditionPage&,
                     const PageInputs& in) {
    countOverPositions(db, tableSql, QStringLiteral("%1 % 2 = 1"), {}, in);
}

void computeRemainder3Count(Database& db, const QString& tableSql, const ConditionPage& page,
                            const PageInputs& in) {
    countOverPositions(db, tableSql, QStringLiteral("%1 % 3 = ?"), {page.buttonIndex}, in);
}
