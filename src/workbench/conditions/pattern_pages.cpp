#include "workbench/conditions/pattern_pages.h"

#include <QSqlQuery>
#include <utility>
#include <vector>

#include "common/database.h"

namespace {

// The number of distinct values among the first n of a list.
template <size_t N>
int distinctAmong(const std::array<int, N>& values, int n) {
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool earlier = false;
        for (int j = 0; j < i; ++j) earlier = earlier || values[j] == values[i];
        distinct += earlier ? 0 : 1;
    }
    return distinct;
}

}  // namespace

TickedValues tickedDigits(const Digits& digits, const std::array<int, 3>& weights) {
    TickedValues t;
    for (int k = 0; k < 3; ++k)
        if (weights[k] == 1) t.value[t.count++] = digits[k];
    return t;
}

int acValue(const TickedValues& t) {
    // In the order (2,1), (3,1), (3,2), signed: 1 3 2 has 2, 1, -1.
    std::array<int, 3> differences{};
    int n = 0;
    for (int a = 1; a < t.count; ++a)
        for (int b = 0; b < a; ++b) differences[n++] = t.value[a] - t.value[b];
    return distinctAmong(differences, n);
}

int distinctDigitCount(const TickedValues& t) { return distinctAmong(t.value, t.count); }

int repeatedValueCount(const TickedValues& t) {
    std::array<int, 10> seen{};
    int repeated = 0;
    for (int i = 0; i < t.count; ++i) {
        const int d = t.value[i];
        if (d < 0 || d > 9) continue;  // not a digit: it cannot repeat one
        if (++seen[d] == 2) ++repeated;
    }
    return repeated;
}

void setValuesRowByRow(Database& db, const QString& tableSql, const RowValue& valueOf) {
    std::vector<std::pair<qlonglong, int>> values;
    {
        QSqlQuery rows =
            db.exec(QStringLiteral("SELECT rowid, [fig1], [fig2], [fig3] FROM %1").arg(tableSql));
        while (rows.next())
            values.emplace_back(
                rows.value(0).toLongLong(),
                valueOf({rows.value(1).toInt(), rows.value(2).toInt(), rows.value(3).toInt()}));
    }
    Statement update =
        db.prepare(QStringLiteral("UPDATE %1 SET [canshu] = ? WHERE rowid = ?").arg(tableSql));
    for (const auto& [row, value] : values) update.run({value, row});
}

void computeAcValue(Database& db, const QString& tableSql, const ConditionPage&,
                    const PageInputs& in) {
    setValuesRowByRow(db, tableSql,
                      [&in](const Digits& d) { return acValue(tickedDigits(d, in.weights)); });
}

void computeDistinctDigits(Database& db, const QString& tableSql, const ConditionPage&,
                           const PageInputs& in) {
    setValuesRowByRow(db, tableSql, [&in](const Digits& d) {
        return distinctDigitCount(tickedDigits(d, in.weights));
    });
}

void computeRepeatedDigits(Database& db, const QString& tableSql, const ConditionPage&,
                           const PageInputs& in) {
    setValuesRowByRow(db, tableSql, [&in](const Digits& d) {
        return repeatedValueCount(tickedDigits(d, in.weights));
    });
}
