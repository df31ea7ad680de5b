#include "workbench/conditions/sum_pages.h"

#include <QStringList>

#include "common/database.h"
#include "common/state.h"

namespace {

QString digitColumn(int position) { return QStringLiteral("[fig%1]").arg(position); }

// The sum over positions 1..3 of term(k) times the weight of k, its parameters appended.
QString weightedSum(const std::function<PositionTerm(int)>& term, const PageInputs& in,
                    QVariantList& params) {
    QStringList terms;
    for (int p = 1; p <= 3; ++p) {
        const PositionTerm t = term(p);
        terms << QStringLiteral("(%1) * ?").arg(t.sql);
        params << t.params << in.weights[p - 1];
    }
    return terms.join(QStringLiteral(" + "));
}

PositionTerm plainDigit(int position) { return {digitColumn(position), {}}; }

// The digit itself where it belongs to the class, else 0; "%1" stands for the digit.
const char* const kClassTests[] = {
    "%1 % 2 = 1",  // odd
    "%1 % 2 = 0",  // even
    "%1 > 4",      // big
    "%1 <= 4",     // small
};

}  // namespace

void setWeightedSum(Database& db, const QString& tableSql,
                    const std::function<PositionTerm(int)>& term, const PageInputs& in) {
    QVariantList params;
    const QString sum = weightedSum(term, in, params);
    db.exec(QStringLiteral("UPDATE %1 SET [canshu] = %2").arg(tableSql, sum), params);
}

void computeDigitSum(Database& db, const QString& tableSql, const ConditionPage&,
                     const PageInputs& in) {
    setWeightedSum(db, tableSql, plainDigit, in);
}

void computeSumUnitDigit(Database& db, const QString& tableSql, const ConditionPage&,
                         const PageInputs& in) {
    QVariantList params;
    const QString sum = weightedSum(plainDigit, in, params);
    db.exec(QStringLiteral("UPDATE %1 SET [canshu] = (%2) % 10").arg(tableSql, sum), params);
}

void computeClassSum(Database& db, const QString& tableSql, const ConditionPage& page,
                     const PageInputs& in) {
    Q_ASSERT(page.buttonIndex >= 0 && page.buttonIndex < 4);
    const QString test = QString::fromUtf8(kClassTests[page.buttonIndex]);
    setWeightedSum(
        db, tableSql,
        [&test](int p) {
            const QString digit = digitColumn(p);
            return PositionTerm{QStringLiteral("%1 * (%2)").arg(digit, test.arg(digit)), {}};
        },
        in);
}

void computeOmissionSum(Database& db, const QString& tableSql, const ConditionPage&,
                        const PageInputs& in) {
    // The counts enter as a look-up by digit, so the whole table takes one statement.
    setWeightedSum(
        db, tableSql,
        [](int p) {
            PositionTerm t{QStringLiteral("CASE %1").arg(digitColumn(p)), {}};
            for (int d = 0; d <= 9; ++d) {
                t.sql += QStringLiteral(" WHEN %1 THEN ?").arg(d);
                t.params << int(g.CurrentOmission[d][p]);
            }
            t.sql += QStringLiteral(" ELSE 0 END");
            return t;
        },
        in);
}
