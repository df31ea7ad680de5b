/*
 * Turns one column of the history into bound texts and list texts. A caller's column name is first
 * matched against the page table, then the matching draws are counted into a Frequencies map, and
 * boundsOf or topValuesText works from that map alone, without the database. Because the map is
 * ordered, its two ends are the smallest and largest value, which the bounds and the gap-filling
 * allValues both rely on.
 */
#include "workbench/conditions/bound_statistics.h"

#include <algorithm>

#include "common/numbers.h"
#include "storage/database.h"
#include "workbench/conditions/page_table.h"

namespace {

const QString kScratch = QStringLiteral("[CsGailvtmp]");

struct FrequencyRow {
    qint64 value;
    qint64 count;
};

// Every whole number from the smallest to the largest value, ascending, with its frequency.
std::vector<FrequencyRow> allValues(const Frequencies& frequencies) {
    std::vector<FrequencyRow> all;
    // begin and rbegin must not be dereferenced on an empty map.
    if (frequencies.empty()) return all;
    // Values 3, 5 and 6 give four rows, with 4 counting 0; the number of rows follows the span,
    // not the number of draws.
    for (qint64 v = frequencies.begin()->first; v <= frequencies.rbegin()->first; ++v) {
        const auto found = frequencies.find(v);
        all.push_back({v, found == frequencies.end() ? 0 : found->second});
    }
    return all;
}

}  // namespace

// Returns the page table's own spelling, not the caller's, so a caller's text never becomes part
// of a statement. A column name cannot be bound with a question mark as fromIdx is.
std::optional<QString> statisticColumnSql(const QString& column) {
    for (const ConditionPage& page : conditionPages())
        if (page.listColumn.compare(column, Qt::CaseInsensitive) == 0)
            return QLatin1Char('[') + page.listColumn + QLatin1Char(']');
    return std::nullopt;
}

Frequencies columnFrequencies(Database& history, const QString& column, int fromIdx) {
    Frequencies counts;
    const std::optional<QString> col = statisticColumnSql(column);
    if (!col) return counts;
    QSqlQuery rows = history.exec(QStringLiteral("SELECT %1, COUNT(*) FROM [fig] WHERE [Idx] > ? "
                                                 "AND %1 IS NOT NULL GROUP BY %1")
                                      .arg(*col),
                                  {fromIdx});
    while (rows.next()) counts[rows.value(0).toLongLong()] += rows.value(1).toLongLong();
    return counts;
}

std::vector<Frequencies> columnsFrequencies(Database& history, const QStringList& columns,
                                            int fromIdx) {
    std::vector<Frequencies> all(size_t(columns.size()));
    QStringList known;
    std::vector<size_t> targets;  // the result of each selected column
    for (int i = 0; i < columns.size(); ++i)
        if (const auto col = statisticColumnSql(columns[i])) {
            // The position in the SELECT and the position in the result drift apart once a name is
            // unknown. With an unknown name first and a known one second, targets is {1}: selected
            // column 0 counts into all[1], and all[0] stays empty.
            known << *col;
            targets.push_back(size_t(i));
        }
    if (known.isEmpty()) return all;
    QSqlQuery rows = history.exec(
        QStringLiteral("SELECT %1 FROM [fig] WHERE [Idx] > ?").arg(known.join(',')), {fromIdx});
    while (rows.next())
        for (size_t k = 0; k < targets.size(); ++k) {
            const QVariant value = rows.value(int(k));
            // Nulls are skipped per value rather than in the WHERE clause, since a row that is
            // null in one column still counts for the others.
            if (!value.isNull()) ++all[targets[k]][value.toLongLong()];
        }
    return all;
}

std::optional<ColumnBounds> boundsOf(const Frequencies& frequencies, bool useAvg,
                                     std::optional<int16_t> percent) {
    if (frequencies.empty()) return std::nullopt;
    const qint64 low = frequencies.begin()->first;
    const qint64 high = frequencies.rbegin()->first;
    if (!useAvg) return ColumnBounds{QString::number(low), QString::number(high)};
    qint64 sum = 0, draws = 0;
    for (const auto& [value, count] : frequencies) {
        sum += value * count;
        draws += count;
    }
    const double mean = double(sum) / double(draws);
    // The half-width is kept in single precision, as the bounds the user knows show it.
    const float h = percent ? float(double(high - low) / 200.0 * *percent) : 0.0f;
    // Values 2 and 8, once each, with percent 50: the mean is 5, h is 6 / 200 x 50 = 1.5, and the
    // bounds are 3.5 and 6.5.
    return ColumnBounds{generalNumber(mean - double(h)), generalNumber(mean + double(h))};
}

void rewriteScratchTable(Database& history, const Frequencies& frequencies) {
    Database::Transaction transaction(history);
    history.run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1([Number] integer,[gailv] integer)")
                    .arg(kScratch));
    history.run(QStringLiteral("DELETE FROM %1").arg(kScratch));
    Statement insert = history.prepare(
        QStringLiteral("INSERT INTO %1([Number],[gailv]) VALUES(?,?)").arg(kScratch));
    for (const FrequencyRow& row : allValues(frequencies)) insert.run({row.value, row.count});
    transaction.commit();
}

QString topValuesText(const Frequencies& frequencies, int count) {
    std::vector<FrequencyRow> all = allValues(frequencies);
    // The sort must be stable: the rows arrive in ascending order, and that order has to survive
    // among equal counts. Frequencies 3:2, 5:2, 6:1 with a count of 4 give " 3 5 6 4 ", the absent
    // 4 coming last.
    std::stable_sort(all.begin(), all.end(), [](const FrequencyRow& a, const FrequencyRow& b) {
        return a.count > b.count;
    });
    QString text = QStringLiteral(" ");
    // A zero or negative count leaves just the blank; a count above the number of rows stops at
    // the last row.
    for (int i = 0; i < count && i < int(all.size()); ++i)
        text += QString::number(all[size_t(i)].value) + QLatin1Char(' ');
    return text;
}

std::optional<ColumnBounds> columnBounds(Database& history, bool useAvg, const QString& column,
                                         int fromIdx, std::optional<int16_t> percent) {
    return boundsOf(columnFrequencies(history, column, fromIdx), useAvg, percent);
}

QString topValues(Database& history, int count, const QString& column, int fromIdx) {
    const Frequencies frequencies = columnFrequencies(history, column, fromIdx);
    // A refused write throws here and no text is returned, whereas FillTopValues shows its list
    // first.
    rewriteScratchTable(history, frequencies);
    return topValuesText(frequencies, count);
}

std::optional<int16_t> listCount(const QString& countText) {
    return roundToInt16(leadingNumber(countText));
}

std::optional<int16_t> bandPercent(const QString& text) { return toInt16(text); }
