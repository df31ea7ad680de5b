/*
 * Counts the draws per whole number of one column: SQL groups equal values, then the gaps between
 * smallest and largest are filled with zeros.
 */
#include "analysis/distribution.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <map>

#include "storage/database.h"

std::vector<ValueCount> valueDistribution(Database& history, const QString& column) {
    QSqlQuery query = history.exec(
        QStringLiteral("SELECT [%1], COUNT(*) FROM [fig] WHERE [%1] IS NOT NULL GROUP BY [%1]")
            .arg(column));
    std::map<int, int> counts;  // only whole values are ever counted as a bar
    std::optional<double> low, high;
    while (query.next()) {
        const double value = query.value(0).toDouble();
        low = std::min(low.value_or(value), value);
        high = std::max(high.value_or(value), value);
        if (value == std::floor(value)) counts[static_cast<int>(value)] += query.value(1).toInt();
    }
    std::vector<ValueCount> rows;
    if (!low) return rows;
    // Fractions widen the range but are not counted: 1.5, 3, 3 and 5 give rows 2 to 5 with counts
    // 0, 2, 0 and 1.
    const int first = static_cast<int>(std::ceil(*low)), last = static_cast<int>(std::floor(*high));
    for (int v = first; v <= last; ++v) {
        const auto found = counts.find(v);
        rows.push_back({v, found == counts.end() ? 0 : found->second});
    }
    return rows;
}
