/*
 * Converts between the thirty omission columns of Ylqs and the in-memory counts, in both
 * directions. The column names, the row readers and bindOmission share one column order, computed
 * by positionOf and digitOf, so a count lands under the right digit only while they all keep to
 * it. The three row queries select through presentColumnList and hand their statement to firstRow.
 * Their optional counts become a state either strictly, through omissionState, or with gaps
 * filled, through omissionStateWithZeros.
 */
#include "history/omission_row.h"

#include <utility>

namespace {

// Column c of the list holds digit c % 10 at position c / 10 + 1.
constexpr int kOmissionColumns = 30;
// Column 13 gives position 13 / 10 + 1 = 2 and digit 3, so its name is ylqs23.
constexpr int positionOf(int column) { return column / 10 + 1; }
constexpr int digitOf(int column) { return column % 10; }

std::optional<OmissionCounts> firstRow(Statement query) {
    // No row at all gives nothing, whereas a row with NULL columns still gives counts, with those
    // entries empty.
    if (!query.next()) return std::nullopt;
    return omissionCounts(query);
}

// The omission columns for a SELECT from Ylqs as the table stands: a column it lacks (a database
// altered by hand) reads as NULL, so the counts of the others are still read.
QString presentColumnList(Database& history) {
    // Lowercased and bracketed to match the spelling in omissionColumns(), because contains()
    // compares case-sensitively.
    QStringList present;
    for (const QString& name : history.columns(QStringLiteral("Ylqs")))
        present << QLatin1Char('[') + name.toLower() + QLatin1Char(']');
    QStringList list;
    // An absent column still takes its place in the list, so the offsets omissionCounts reads by
    // stay right.
    for (const QString& column : omissionColumns())
        list << (present.contains(column) ? column : QStringLiteral("NULL AS ") + column);
    return list.join(QStringLiteral(", "));
}

}  // namespace

const QStringList& omissionColumns() {
    static const QStringList columns = [] {
        QStringList names;
        for (int c = 0; c < kOmissionColumns; ++c)
            names << QStringLiteral("[ylqs%1]").arg(10 * positionOf(c) + digitOf(c));
        return names;
    }();
    return columns;
}

const QString& omissionColumnList() {
    static const QString list = omissionColumns().join(QStringLiteral(", "));
    return list;
}

OmissionCounts omissionCounts(const Statement& row, int first) {
    OmissionCounts counts;
    for (int c = 0; c < kOmissionColumns; ++c)
        counts[positionOf(c)][digitOf(c)] = row.toIntIfNumber(first + c);
    return counts;
}

std::optional<OmissionState> omissionState(const OmissionCounts& counts) {
    OmissionState state{};
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) {
            if (!counts[p][d]) return std::nullopt;
            state[d][p] = static_cast<int16_t>(*counts[p][d]);
        }
    return state;
}

std::optional<OmissionState> omissionStateOf(const Statement& row, int first) {
    std::array<qint64, kOmissionColumns> counts;
    // When the single call does not deliver all the integers, the columns are read one by one,
    // which converts other values and yields nothing if one is missing.
    if (!row.integers(first, counts)) return omissionState(omissionCounts(row, first));
    OmissionState state{};
    for (int c = 0; c < kOmissionColumns; ++c)
        state[digitOf(c)][positionOf(c)] = static_cast<int16_t>(int(counts[size_t(c)]));
    return state;
}

OmissionState omissionStateWithZeros(const OmissionCounts& counts) {
    OmissionState state{};
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) state[d][p] = static_cast<int16_t>(counts[p][d].value_or(0));
    return state;
}

void bindOmission(Statement& statement, int first, const OmissionState& state) {
    for (int c = 0; c < kOmissionColumns; ++c)
        statement.bind(first + c, int(state[digitOf(c)][positionOf(c)]));
}

std::optional<OmissionCounts> lastOmissionCounts(Database& history) {
    return firstRow(
        history.prepare(QStringLiteral("SELECT %1 FROM [Ylqs] ORDER BY rowid DESC LIMIT 1")
                            .arg(presentColumnList(history))));
}

std::optional<OmissionCounts> omissionCountsOfDraw(Database& history, int k) {
    // SQLite treats a negative OFFSET as 0, so k = 0 would otherwise return the row of draw 1.
    if (k < 1) return std::nullopt;
    Statement row =
        history.prepare(QStringLiteral("SELECT %1 FROM [Ylqs] ORDER BY rowid LIMIT 1 OFFSET ?")
                            .arg(presentColumnList(history)));
    // Draw 1 skips no rows, draw 5 skips four.
    row.bind(1, k - 1);
    return firstRow(std::move(row));
}

std::optional<OmissionCounts> latestOmissionCountsOfIssue(Database& history, int32_t issue) {
    Statement row = history.prepare(
        QStringLiteral("SELECT %1 FROM [Ylqs] WHERE [qihao] = ? ORDER BY rowid DESC LIMIT 1")
            .arg(presentColumnList(history)));
    row.bind(1, issue);
    return firstRow(std::move(row));
}
