#include "history/keeping/removed_draws.h"

#include "history/draws_change.h"
#include "history/history_text_record.h"
#include "storage/database.h"

namespace {

const QString kTable = QStringLiteral("RemovedDraws");
const QString kChange = QStringLiteral("Change");

// A table of the previous version carries no removal numbers: its rows cannot tell a copy made
// before the removal from one made after, and are taken as absorbing nothing.
bool numberedTable(Database& history) {
    return history.hasTable(kTable) &&
           history.columns(kTable).contains(kChange, Qt::CaseInsensitive);
}

void dropUnnumberedTable(Database& history) {
    if (history.hasTable(kTable) && !numberedTable(history))
        history.run(QStringLiteral("DROP TABLE [%1]").arg(kTable));
}

void forgetRemovalsBefore(Database& history, qint64 textChange) {
    // Asked first: an opening with nothing to forget writes nothing.
    if (history
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] <= ?").arg(kTable, kChange),
                {textChange})
            .toLongLong() == 0)
        return;
    history.run(QStringLiteral("DELETE FROM [%1] WHERE [%2] <= ?").arg(kTable, kChange),
                {textChange});
}

}  // namespace

void recordRemovedDraws(Database& history, const std::vector<NewDraw>& draws) {
    if (draws.empty()) return;
    dropUnnumberedTable(history);
    history.run(QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([Issue] INTEGER NOT NULL, "
                               "[Fig1] INTEGER NOT NULL, [Fig2] INTEGER NOT NULL, [Fig3] "
                               "INTEGER NOT NULL, [%2] INTEGER NOT NULL, "
                               "UNIQUE ([Issue], [Fig1], [Fig2], [Fig3]))")
                    .arg(kTable, kChange));
    // A draw removed again (put back in between) takes the later removal's number.
    Statement insert = history.prepare(
        QStringLiteral("INSERT INTO [%1] ([Issue], [Fig1], [Fig2], [Fig3], [%2]) "
                       "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET [%2] = excluded.[%2]")
            .arg(kTable, kChange));
    const qint64 change = drawsChangeNumber(history);
    for (const NewDraw& draw : draws)
        insert.run({draw.issue, draw.digits[0], draw.digits[1], draw.digits[2], change});
}

std::vector<NewDraw> drawsRemovedAfter(Database& history, qint64 change) {
    std::vector<NewDraw> draws;
    if (change <= 0 || !numberedTable(history)) return draws;
    Statement rows = history.prepare(
        QStringLiteral("SELECT [Issue], [Fig1], [Fig2], [Fig3] FROM [%1] WHERE [%2] > ?")
            .arg(kTable, kChange));
    rows.bind(1, change);
    while (rows.next())
        draws.push_back({int32_t(rows.integer(0)),
                         {int(rows.integer(1)), int(rows.integer(2)), int(rows.integer(3))}});
    return draws;
}

void settleRemovedDraws(Database& history, const QString& user) {
    dropUnnumberedTable(history);
    if (!history.hasTable(kTable)) return;
    // Each removal looks for its draw in the history (a scan of fig, which has no index): the
    // few removals there are cost a scan each, where a set of all the history's draws would be
    // built at every change.
    history.run(QStringLiteral("DELETE FROM [%1] WHERE EXISTS (SELECT 1 FROM [fig] WHERE "
                               "[fig0] = [%1].[Issue] AND [fig1] = [%1].[Fig1] AND "
                               "[fig2] = [%1].[Fig2] AND [fig3] = [%1].[Fig3])")
                    .arg(kTable));
    if (const std::optional<qint64> text = textInPlaceChange(user, &history))
        forgetRemovalsBefore(history, *text);
}

void forgetSpentRemovals(Database& history, const QString& user) {
    try {
        if (!history.hasTable(kTable)) return;
        dropUnnumberedTable(history);
        if (const std::optional<qint64> text = textInPlaceChange(user, &history);
            text && numberedTable(history))
            forgetRemovalsBefore(history, *text);
    } catch (const DbError&) {
    }
}
