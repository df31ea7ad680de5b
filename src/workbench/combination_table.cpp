/*
 * Turns the digits picked for three positions into the table [zuhe], one numbered row per
 * combination, and counts rows in the tables of its kind. The global state is read only when the
 * picks are gathered; the build works from the lists it is handed. A caller's table name must
 * match a fixed list before it enters SQL text.
 */
#include "workbench/combination_table.h"

#include "common/state.h"
#include "storage/database.h"
#include "storage/schema.h"

namespace {
const TableDef& tableDef(const QString& table) {
    const TableDef* def = findTableDef(TemplateKind::Filnum, table);
    if (!def) throw DbError(QStringLiteral("不是组合表: ") + table);
    return *def;
}
}  // namespace

PickLists currentPicks() {
    PickLists picks;
    // The state's arrays count from 1, the lists from 0; slots past 10 are ignored even where the
    // count is higher.
    for (int p = 1; p <= 3; ++p)
        for (int slot = 1; slot <= g.PickedCount[p] && slot <= 10; ++slot)
            picks[p - 1].push_back(g.PickedDigits[p][slot]);
    return picks;
}

QString combinationTableSql(const QString& table) {
    // Returns the listed spelling, not the caller's.
    for (const char* name : {"zuhe", "zuheRead", "zuheMoban"})
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1Char('[') + QLatin1String(name) + QLatin1Char(']');
    throw DbError(QStringLiteral("不是组合表: ") + table);
}

void recreateCombinationTable(Database& db, const QString& table) {
    db.run(QStringLiteral("DROP TABLE IF EXISTS ") + combinationTableSql(table));
    db.run(createTableSql(tableDef(table)));
}

// 1000 rows give 15, hence 66 reports; below 128 rows each row reports.
int progressInterval(int rows) { return rows / 64 > 1 ? rows / 64 : 1; }

int buildCombinationTable(Database& db, const PickLists& picks,
                          const std::function<void(int)>& progress) {
    const int total = int(picks[0].size() * picks[1].size() * picks[2].size());
    const int interval = progressInterval(total);
    Database::Transaction transaction(db);
    recreateCombinationTable(db, QStringLiteral("zuhe"));
    Statement insert = db.prepare(
        QStringLiteral("INSERT INTO [zuhe]([idx],[fig1],[fig2],[fig3]) VALUES(?,?,?,?)"));
    int row = 0;
    int steps = 0;
    // The last digit turns fastest: {1,2}, {3}, {4,5} give 134, 135, 234, 235 as idx 1 to 4. One
    // empty list leaves the table empty.
    for (int d1 : picks[0])
        for (int d2 : picks[1])
            for (int d3 : picks[2]) {
                ++row;
                if (row % interval == 0) {
                    ++steps;
                    if (progress) progress(steps);
                }
                insert.run({row, d1, d2, d3});
            }
    transaction.commit();
    return row;
}

// A row whose [unslt] is NULL is not counted either.
int countRowsIn(Database& db, const QString& table) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [unslt] = 0")
                    .arg(combinationTableSql(table)))
        .toInt();
}
