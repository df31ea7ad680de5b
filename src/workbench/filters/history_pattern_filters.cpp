/*
 * Marks out the combination rows that resemble earlier draws. The draws' digits become text keys
 * in C++, SQL builds the same texts from the row's columns, and a row matches when the two texts
 * are equal. A caller first gets its draws from historyWindow or equalPositionDraws and passes
 * them to the run function of that family. Each run function takes the snapshot before it marks
 * and commits all its work as one transaction. The draws are read from the shared state g, where
 * the highest index is the latest draw.
 */
#include "workbench/filters/history_pattern_filters.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "storage/database.h"
#include "workbench/combination_table.h"
#include "workbench/filters/super_filter_keys.h"

namespace {

QString parityPart(int digit) { return digit % 2 == 1 ? QStringLiteral("1") : QStringLiteral("0"); }
QString sizePart(int digit) { return digit > 4 ? QStringLiteral("-1") : QStringLiteral("0"); }

// The row side of each key, the same texts as historyDrawKey.
QString rowKeySql(HistoryMatch match) {
    // These expressions must give character for character what parityPart, sizePart and
    // historyDrawKey give. A threshold or separator changed on one side only would make rows and
    // draws stop matching.
    switch (match) {
        case HistoryMatch::OddEven:
            return QStringLiteral(
                "(CASE WHEN [fig1] % 2 = 1 THEN '1' ELSE '0' END) || "
                "(CASE WHEN [fig2] % 2 = 1 THEN '1' ELSE '0' END) || "
                "(CASE WHEN [fig3] % 2 = 1 THEN '1' ELSE '0' END)");
        case HistoryMatch::BigSmall:
            // The parts differ in length but the joined key stays unambiguous, because a part
            // starts with either '-' or '0': "0-10" can only be read as 0, -1, 0.
            return QStringLiteral(
                "(CASE WHEN [fig1] > 4 THEN '-1' ELSE '0' END) || "
                "(CASE WHEN [fig2] > 4 THEN '-1' ELSE '0' END) || "
                "(CASE WHEN [fig3] > 4 THEN '-1' ELSE '0' END)");
        case HistoryMatch::SameOrder:
            return QStringLiteral("[fig1] || ' ' || [fig2] || ' ' || [fig3] || ' '");
        // This match compares NumstringArr, so there is no text to build, and
        // runHistoryPatternFilter does not ask for one.
        case HistoryMatch::SameDigits:
            break;
    }
    return QString();
}

// " IN (?, ?, ...)" over the distinct keys.
QString inList(int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
    return QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList distinct(QStringList keys) {
    keys.removeDuplicates();
    return keys;
}

// The positions (1..3) of every choice of k of them.
std::vector<std::vector<int>> positionChoices(int k) {
    // Any k outside 1 to 3 leaves the list empty, which makes runEqualPositionFilter mark nothing.
    std::vector<std::vector<int>> choices;
    if (k == 3) choices = {{1, 2, 3}};
    if (k == 2) choices = {{1, 2}, {1, 3}, {2, 3}};
    if (k == 1) choices = {{1}, {2}, {3}};
    return choices;
}

}  // namespace

std::vector<DrawKeyDigits> historyWindow(double count) {
    std::vector<DrawKeyDigits> draws;
    const int total = std::clamp<int>(g.DrawCount, 0, kMaxDraws);
    int size = total;
    // The cap is applied while the value is still a double, so a huge count cannot overflow the
    // conversion to int. With 100 draws, a count of 2.7 gives 2 and the loop takes draws 100 and
    // 99.
    if (count != 0) size = count < 1 ? 0 : int(std::min<double>(std::floor(count), total));
    for (int i = 0; i < size; ++i) {
        const auto& d = g.DrawDigits[size_t(total - i)];
        draws.push_back({d[1], d[2], d[3]});
    }
    return draws;
}

std::optional<EqualPositionDraws> equalPositionDraws(double count) {
    const int total = std::clamp<int>(g.DrawCount, 0, kMaxDraws);
    EqualPositionDraws window;
    if (count != 0) {
        // With 100 draws a count of 10 gives row 91. A count of 0.5 gives 100.5, which rounds to
        // row 100, while 0.4 gives 100.6, which rounds to 101 and is no draw.
        const std::optional<int32_t> row = roundToInt32(total - count + 1);
        if (!row || *row < 1 || *row > total) return std::nullopt;
        window.issueBound = g.DrawDigits[size_t(*row)][0];
    }
    // The whole history is tested instead of stopping at the bound row, so a draw stored before
    // that row still takes part when its issue number is high enough.
    for (int n = total; n >= 1; --n) {
        const auto& d = g.DrawDigits[size_t(n)];
        if (!window.issueBound || d[0] >= *window.issueBound)
            window.draws.push_back({d[1], d[2], d[3]});
    }
    return window;
}

QString historyReason(const QString& caption, const QVariant& count) {
    return caption + QStringLiteral(" 检索 ") + count.toString() + QStringLiteral(" 期");
}

QString historyDrawKey(HistoryMatch match, const DrawKeyDigits& draw) {
    switch (match) {
        case HistoryMatch::OddEven:
            return parityPart(draw[0]) + parityPart(draw[1]) + parityPart(draw[2]);
        case HistoryMatch::BigSmall:
            return sizePart(draw[0]) + sizePart(draw[1]) + sizePart(draw[2]);
        case HistoryMatch::SameDigits: {
            DrawKeyDigits sorted = draw;
            // Sorting the copy makes the order irrelevant: 3 0 1 and 1 3 0 both give "013". The
            // digits are joined without a separator, and NumstringArr has to hold them in the same
            // form to match.
            std::sort(sorted.begin(), sorted.end());
            return QString::number(sorted[0]) + QString::number(sorted[1]) +
                   QString::number(sorted[2]);
        }
        case HistoryMatch::SameOrder:
            return QStringLiteral("%1 %2 %3 ").arg(draw[0]).arg(draw[1]).arg(draw[2]);
    }
    return QString();
}

int runHistoryPatternFilter(Database& db, const QString& table, HistoryMatch match,
                            const std::vector<DrawKeyDigits>& draws, const QString& reason,
                            bool buildSortedKey) {
    const QString tableSql = combinationTableSql(table);
    QStringList keys;
    for (const DrawKeyDigits& draw : draws) keys << historyDrawKey(match, draw);
    // Draws that share a key need only one placeholder; parity patterns, for instance, can give at
    // most eight different keys.
    keys = distinct(keys);
    const bool sorted = match == HistoryMatch::SameDigits;
    const QString key = sorted ? QStringLiteral("[NumstringArr]") : QStringLiteral("[Numstring]");

    Database::Transaction transaction(db);
    // Without buildSortedKey the filter relies on NumstringArr having been filled earlier.
    if (sorted && buildSortedKey) buildSortedDigits(db, table);
    snapshotFilterState(db, table);
    // This rewrites Numstring on every row, even when there are no draws to compare with, so the
    // column's earlier content is replaced on each run other than SameDigits.
    if (!sorted)
        db.run(QStringLiteral("UPDATE %1 SET [Numstring] = ").arg(tableSql) + rowKeySql(match));
    int marked = 0;
    if (!keys.isEmpty()) {
        // The reason is bound first because its placeholder stands in the SET part, ahead of those
        // of the IN list.
        QVariantList params{reason};
        params += toParams(keys);
        // The condition on unslt leaves rows that are already out untouched, so they keep their
        // earlier reason and are not counted in the result.
        QSqlQuery query = db.exec(
            QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = ? WHERE [unslt] = 0 AND ")
                    .arg(tableSql) +
                key + inList(int(keys.size())),
            params);
        marked = query.numRowsAffected();
    }
    transaction.commit();
    return marked;
}

int runEqualPositionFilter(Database& db, const QString& table, int k,
                           const std::vector<DrawKeyDigits>& draws, const QString& reason) {
    // At least k equal positions means all k positions of some choice equal: one key set
    // per choice, the row's digits at those positions against the draws' digits there.
    QStringList tests;
    QVariantList params{reason};
    // For k = 2 and the draw 3 0 1, the choices give the keys "3 0", "3 1" and "0 1", each
    // compared with the row's digits at the same two positions.
    for (const std::vector<int>& positions : positionChoices(k)) {
        QStringList rowParts, keys;
        for (int p : positions) rowParts << QStringLiteral("[fig%1]").arg(p);
        for (const DrawKeyDigits& draw : draws) {
            QStringList parts;
            for (int p : positions) parts << QString::number(draw[size_t(p - 1)]);
            keys << parts.join(QLatin1Char(' '));
        }
        keys = distinct(keys);
        if (keys.isEmpty()) continue;
        tests << QLatin1Char('(') + rowParts.join(QStringLiteral(" || ' ' || ")) +
                     QLatin1Char(')') + inList(int(keys.size()));
        // The keys are appended in the same order as the tests, since the placeholders are filled
        // by position across the joined OR conditions.
        params += toParams(keys);
    }
    Database::Transaction transaction(db);
    snapshotFilterState(db, table);
    int marked = 0;
    // Without draws, or with a k that has no choices, the WHERE clause would have no condition.
    // The update is skipped then, but the snapshot is still committed.
    if (!tests.isEmpty()) {
        QSqlQuery query = db.exec(QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = ? WHERE ")
                                          .arg(combinationTableSql(table)) +
                                      tests.join(QStringLiteral(" OR ")),
                                  params);
        marked = query.numRowsAffected();
    }
    transaction.commit();
    return marked;
}
