/*
 * Scores a combination table inside the database and builds the queries that read the score back.
 * scorePrizeTable has to run first, because the totals and both list queries read the columns it
 * fills. Rows split on unslt: 0 is a bet, anything else is filtered out, and sideWhere gives both
 * list queries the same split. Text from the page box goes through prizePageStart into
 * prizePageQuery, and fetchPrizeRows runs the resulting list.
 */
#include "output/prize_check.h"

#include <QSqlRecord>
#include <limits>

#include "common/numbers.h"
#include "storage/database.h"

namespace {
const QStringList kWorkColumns = {QStringLiteral("temp"), QStringLiteral("jiben"),
                                  QStringLiteral("tebie"), QStringLiteral("jing")};

// Re-adding the columns leaves NULL in every row, so no score of an earlier draw survives. Columns
// that do not exist yet are skipped, since dropping one would fail.
void rebuildWorkColumns(Database& db, const QString& table) {
    const QString name = prizeTableSql(table);
    const QStringList existing = db.columns(prizeTableName(table));
    for (const QString& column : kWorkColumns) {
        if (existing.contains(column, Qt::CaseInsensitive))
            db.run(QStringLiteral("ALTER TABLE %1 DROP COLUMN [%2]").arg(name, column));
    }
    for (const QString& column : kWorkColumns)
        db.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN [%2] INTEGER").arg(name, column));
}

// The run of matching positions ending at each position, its longest length kept in jiben.
void scoreHitLength(Database& db, const QString& name, const std::array<int, 3>& draw) {
    // The zeros are needed: NULL + 1 stays NULL, and a comparison with NULL selects no row, so
    // nothing would be counted.
    db.run(QStringLiteral("UPDATE %1 SET [temp] = 0, [jiben] = 0").arg(name));
    // For the draw 3 8 4, the row 3 8 5 takes temp through 1, 2, 0 and keeps jiben at 2. The row 3
    // 1 4 takes temp through 1, 0, 1 and keeps jiben at 1, because a miss breaks the run. The
    // three updates must stay in this order, or the reset would wipe a run before it was recorded.
    for (int p = 1; p <= 3; ++p) {
        const QString fig = QStringLiteral("[fig%1]").arg(p);
        db.run(QStringLiteral("UPDATE %1 SET [temp] = [temp] + 1 WHERE %2 = ?").arg(name, fig),
               {draw[p - 1]});
        db.run(QStringLiteral("UPDATE %1 SET [temp] = 0 WHERE %2 <> ?").arg(name, fig),
               {draw[p - 1]});
        db.run(QStringLiteral("UPDATE %1 SET [jiben] = [temp] WHERE [temp] > [jiben]").arg(name));
    }
}

QString prizeColumns(PrizeSide side, bool withReason) {
    QString columns = QStringLiteral("[idx],[fig1],[fig2],[fig3],[jiben],[jing]");
    if (side == PrizeSide::RowsOut && withReason) columns += QStringLiteral(",[Fliter]");
    return columns;
}

QString sideWhere(PrizeSide side) {
    return side == PrizeSide::RowsIn ? QStringLiteral(" WHERE [unslt] = 0")
                                     : QStringLiteral(" WHERE [unslt] <> 0");
}
}  // namespace

QString prizeTableName(const QString& table) {
    // Returns the listed literal, not the caller's text, because a table name is pasted into the
    // SQL and cannot be bound as a parameter.
    for (const char* name : {"zuhe", "zuheMoban"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    throw DbError(QStringLiteral("不是可以对奖的组合表: ") + table);
}

QString prizeTableSql(const QString& table) {
    return QLatin1Char('[') + prizeTableName(table) + QLatin1Char(']');
}

void scorePrizeTable(Database& db, const QString& table, const std::array<int, 3>& draw,
                     int32_t prize) {
    const QString name = prizeTableSql(table);
    Database::Transaction transaction(db);
    rebuildWorkColumns(db, table);
    scoreHitLength(db, name, draw);
    // Rows without an exact hit keep NULL in jing, which the income sum passes over.
    db.run(QStringLiteral("UPDATE %1 SET [jing] = ? WHERE [jiben] = 3").arg(name), {prize});
    transaction.commit();
}

PrizeTotals prizeTotals(Database& db, const QString& table) {
    // A comparison yields 1 or 0, so summing it counts the rows where it holds. The CASE has no
    // ELSE: filtered-out rows give NULL and add nothing to the income, even when they are exact
    // hits.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT SUM([unslt] = 0), SUM([unslt] <> 0),"
                       " SUM([unslt] = 0 AND [jiben] = 3), SUM([unslt] <> 0 AND [jiben] = 3),"
                       " SUM(CASE WHEN [unslt] = 0 THEN [jing] END) FROM %1")
            .arg(prizeTableSql(table)));
    PrizeTotals totals;
    if (!query.next()) return totals;
    // Sums over no row are NULL and read as 0.
    totals.rowsIn = query.value(0).toLongLong();
    totals.rowsOut = query.value(1).toLongLong();
    totals.hitsIn = query.value(2).toLongLong();
    totals.hitsOut = query.value(3).toLongLong();
    totals.income = query.value(4).toLongLong();
    return totals;
}

NumberListQuery prizeListQuery(const QString& table, PrizeSide side, bool sorted) {
    // rowid as the last key keeps rows of equal score in table order.
    const QString order = sorted ? QStringLiteral(" ORDER BY [jiben] DESC, [tebie] DESC, rowid")
                                 : QStringLiteral(" ORDER BY rowid");
    return {
        QStringLiteral("SELECT %1 FROM %2").arg(prizeColumns(side, true), prizeTableSql(table)) +
            sideWhere(side) + order,
        {}};
}

NumberListQuery prizePageQuery(const QString& table, PrizeSide side, int32_t pageStart) {
    // Page text "2" arrives as pageStart 1 and selects idx 10001 to 20000. The page is cut by idx
    // within one side, so it can hold fewer rows than kPageSize.
    const qint64 first = qint64(pageStart) * kPageSize + 1;
    return {
        QStringLiteral("SELECT %1 FROM %2").arg(prizeColumns(side, false), prizeTableSql(table)) +
            sideWhere(side) + QStringLiteral(" AND [idx] >= ? AND [idx] <= ? ORDER BY rowid"),
        {first, first + kPageSize - 1}};
}

std::optional<int32_t> prizePageStart(const QString& pageText) {
    const std::optional<double> page = toNumber(pageText);
    if (!page) return std::nullopt;
    const std::optional<int32_t> start = roundToInt32(*page - 1);
    if (!start) return std::nullopt;
    // Computed in 64 bits so the check itself cannot overflow. With pages of 10000, start 214747
    // ends at 2147480000 and passes, while 214748 would end at 2147490000 and is refused.
    const qint64 last = qint64(*start) * kPageSize + kPageSize;
    if (last > std::numeric_limits<int32_t>::max() || last < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return start;
}

PrizeRows fetchPrizeRows(Database& db, const NumberListQuery& list) {
    PrizeRows result;
    QSqlQuery query = db.exec(list.sql, list.params);
    // Taken from the result's description before the first record is fetched, so an empty list
    // still reports its column count.
    result.columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < result.columns; ++c) row << query.value(c);
        result.rows.push_back(std::move(row));
    }
    return result;
}
