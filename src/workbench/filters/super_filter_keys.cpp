/*
 * Builds the two text keys and the SQL pieces that the filters match them with, and reads counts
 * and sorts entries for them. The key writers and the snapshot open no transaction, so the
 * caller's must cover them.
 */
#include "workbench/filters/super_filter_keys.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "storage/database.h"
#include "workbench/combination_table.h"

// SQLite binds || tighter than + and -, so the middle term needs its parentheses. Repeated digits
// work: 5 5 2 gives 2, then 12 - 2 - 5 = 5, then 5, so "255".
void buildSortedDigits(Database& db, const QString& table) {
    // Smallest, middle (sum minus the two ends) and largest digit, each as its decimal text.
    db.run(QStringLiteral(
               "UPDATE %1 SET [NumstringArr] = MIN([fig1],[fig2],[fig3]) || "
               "([fig1] + [fig2] + [fig3] - MIN([fig1],[fig2],[fig3]) - MAX([fig1],[fig2],[fig3])) "
               "|| MAX([fig1],[fig2],[fig3])")
               .arg(combinationTableSql(table)));
}

void writeOrderedKey(Database& db, const QString& table) {
    db.run(QStringLiteral("UPDATE %1 SET [Numstring] = [fig1] || ' ' || [fig2] || ' ' || [fig3]")
               .arg(combinationTableSql(table)));
}

QString keyColumn(bool orderFree) {
    return orderFree ? QStringLiteral("[NumstringArr]") : QStringLiteral("[Numstring]");
}

void sortEnteredDigits(std::array<int16_t, 11>& digits, int n) {
    // Slot 0 is unused and slot 10 is the last.
    n = std::min(n, 10);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (digits[j] < digits[i]) std::swap(digits[i], digits[j]);
}

std::optional<double> countValue(const QVariant& count) {
    if (!count.isValid() || count.isNull()) return std::nullopt;
    return toNumber(count.toString());
}

std::optional<int> wholeCount(const QVariant& count) {
    const std::optional<double> value = countValue(count);
    // The limit keeps the conversion to int in range.
    if (!value || std::abs(*value) > 1e9) return std::nullopt;
    return int(std::floor(*value));
}

QString starred(const QString& text) { return QLatin1Char('*') + text + QLatin1Char('*'); }

void snapshotFilterState(Database& db, const QString& table) {
    db.run(QStringLiteral("UPDATE %1 SET [preunslt] = [unslt]").arg(combinationTableSql(table)));
}

QString globAny(const QString& key, int count, bool negated) {
    // Callers get no empty parentheses, which would be invalid SQL.
    if (count <= 0) return QString();
    QStringList tests;
    const QString test =
        (negated ? QStringLiteral("NOT ") : QString()) + key + QStringLiteral(" GLOB ?");
    // With negated set, OR accepts a row as soon as one pattern misses.
    for (int i = 0; i < count; ++i) tests << test;
    return QStringLiteral(" (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVariantList toParams(const QStringList& values) {
    QVariantList params;
    for (const QString& value : values) params << value;
    return params;
}
