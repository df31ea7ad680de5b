/*
 * Keeps the removed draws in a table of the history database itself, so a record commits or rolls
 * back with the transaction it is written in. The table is created by the first recording that has
 * draws, and the reader takes its absence to mean that nothing was removed.
 */
#include "history/removed_draws.h"

#include "storage/database.h"

namespace {
const QString kTable = QStringLiteral("RemovedDraws");
}  // namespace

void recordRemovedDraws(Database& history, const std::vector<NewDraw>& draws) {
    if (draws.empty()) return;
    // A draw removed twice (read again, removed again) is one row.
    history.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([Issue] INTEGER NOT NULL, "
                                "[Fig1] INTEGER NOT NULL, [Fig2] INTEGER NOT NULL, [Fig3] "
                                "INTEGER NOT NULL, UNIQUE ([Issue], [Fig1], [Fig2], [Fig3]))")
                     .arg(kTable));
    // Prepared only after the CREATE, since SQLite cannot compile an INSERT into a table that does
    // not exist. OR IGNORE skips a row the UNIQUE constraint already holds instead of failing.
    Statement insert = history.prepare(
        QStringLiteral("INSERT OR IGNORE INTO [%1] ([Issue], [Fig1], [Fig2], [Fig3]) "
                       "VALUES (?, ?, ?, ?)")
            .arg(kTable));
    for (const NewDraw& draw : draws)
        insert.run({draw.issue, draw.digits[0], draw.digits[1], draw.digits[2]});
}

std::vector<NewDraw> removedDraws(Database& history) {
    std::vector<NewDraw> draws;
    if (!history.hasTable(kTable)) return draws;
    // Without an ORDER BY, callers cannot count on the draws coming in any particular order.
    Statement rows = history.prepare(
        QStringLiteral("SELECT [Issue], [Fig1], [Fig2], [Fig3] FROM [%1]").arg(kTable));
    while (rows.next())
        draws.push_back({int32_t(rows.integer(0)),
                         {int(rows.integer(1)), int(rows.integer(2)), int(rows.integer(3))}});
    return draws;
}
