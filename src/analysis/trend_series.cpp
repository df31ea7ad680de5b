/*
 * Prepares the numbers for a line chart of one fig column. readTrendSeries() fetches the draws of
 * the window in one query, keeps them by draw number, and derives the labels, the line's values
 * and their maximum. That maximum is what trendScaleFor() takes to choose the vertical scale.
 */
#include "analysis/trend_series.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "storage/database.h"

// A maximum of 45 passes the bound 40 and takes the row for 60. No maximum counts as 0 and takes
// the first row.
TrendScale trendScaleFor(std::optional<int> maximum) {
    struct Row {
        int bound;
        TrendScale scale;
    };
    // Bounds must rise, as the first match wins. In each row labels times step equals top, as in
    // 30 * 2 = 60, and labels times spacing stays near 7960 twips; keep both when changing a row.
    static const Row rows[] = {
        {5, {5, 5, 1592, 1, 2, 1}},
        {10, {10, 10, 796, 1, 2, 1}},
        {20, {20, 20, 398, 1, 2, 1}},
        {30, {30, 30, 265, 1, 2, 1}},
        {40, {40, 20, 398, 2, 2, 1}},
        {60, {60, 30, 265, 2, 2, 1}},
        {80, {80, 20, 398, 4, 4, 2}},
        {100, {100, 20, 398, 5, 4, 2}},
        {120, {120, 30, 265, 4, 4, 2}},
        {160, {160, 16, 497.5, 10, 10, 5}},
        {INT32_MAX, {200, 20, 398, 10, 10, 5}},
    };
    const int m = maximum.value_or(0);
    for (const Row& row : rows)
        if (m <= row.bound) return row.scale;
    return rows[std::size(rows) - 1].scale;
}

namespace {
struct StoredDraw {
    QVariant issue;
    QVariant value;
};

// Fractions are cut off towards zero, so 2.9 reads as 2; null or non-numeric content gives
// nothing.
std::optional<int> wholeNumber(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return static_cast<int>(number);
}
}  // namespace

// With 500 draws base is 260, so x = 0 is draw 260 and x = 240 is draw 500.
TrendSeries readTrendSeries(Database& history, const QString& column, int drawCount) {
    // x = 0 stands for draw `base`; a partial window starts from draw 0, which has no row.
    const int base = std::max(drawCount - kTrendWidth, 0);
    // Keyed by draw number because the query asks for no order and a number may have no row.
    QHash<int, StoredDraw> stored;
    // A column name cannot be a bound value, so it is placed in the text itself; the two limits
    // are bound.
    QSqlQuery query = history.exec(
        QStringLiteral("SELECT [Idx], [fig0], [%1] FROM [fig] WHERE [Idx] >= ? AND [Idx] <= ?")
            .arg(column),
        {base, drawCount});
    while (query.next()) stored.insert(query.value(0).toInt(), {query.value(1), query.value(2)});

    TrendSeries series;
    for (int i = 0; i < kTrendLabels; ++i) {
        const auto draw = stored.constFind(base + 20 * i);
        if (draw != stored.constEnd() && !draw->issue.isNull())
            series.issueLabels[i] = QString::number(draw->issue.toLongLong());
    }
    // The line starts at 0 unless draw base exists with a readable value. This starting value does
    // not enter the maximum.
    int previous = 0;
    if (auto draw = stored.constFind(base); draw != stored.constEnd() && base >= 1)
        previous = wholeNumber(draw->value).value_or(0);
    series.values.push_back(previous);
    for (int j = base + 1; j <= drawCount; ++j) {
        const auto draw = stored.constFind(j);
        const std::optional<int> value =
            draw == stored.constEnd() ? std::nullopt : wholeNumber(draw->value);
        // Only a readable value changes previous, so 3, nothing, 5 is drawn as 3, 3, 5 and the gap
        // does not affect the maximum.
        if (value) {
            series.maximum = std::max(series.maximum.value_or(*value), *value);
            previous = *value;
        }
        series.values.push_back(previous);
    }
    return series;
}
