#include "workbench/filters/number_filters.h"

#include "storage/database.h"
#include "workbench/combination_table.h"
#include "workbench/filters/super_filter_keys.h"

QString numberEntryText(int16_t entry) {
    const QString text = QString::number(entry);
    // The characters that count: the digits of a positive number, the sign and all but the
    // last digit of a negative one.
    const int used = entry < 0 ? int(text.size()) - 1 : int(text.size());
    if (used == 1) return text;
    QString spaced(text.at(0));
    for (int j = 1; j < used; ++j) spaced += QLatin1Char(' ') + text.at(j);
    return spaced;
}

NumberFilterResult runNumberFilter(Database& db, const QString& table,
                                   const NumberFilterRequest& request) {
    NumberFilterResult result;
    for (int16_t entry : request.entries) {
        result.digitStrings << numberEntryText(entry);
        result.likePattern += starred(result.digitStrings.back());
    }
    const QString reason = request.caption + result.likePattern;
    const QString key = keyColumn(request.orderFree);
    const QString mark =
        QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = ? WHERE [unslt] = 0 AND ")
            .arg(combinationTableSql(table));

    Database::Transaction transaction(db);
    if (request.orderFree && request.buildSortedKey) buildSortedDigits(db, table);
    snapshotFilterState(db, table);
    if (!request.orderFree) writeOrderedKey(db, table);
    switch (request.index) {
        case 0:
            db.run(mark + key + QStringLiteral(" GLOB ?"), {reason, result.likePattern});
            break;
        case 1:
            // Entry by entry: rows that hold this one but not the whole pattern.
            for (const QString& text : result.digitStrings)
                db.run(mark + key + QStringLiteral(" GLOB ? AND NOT ") + key +
                           QStringLiteral(" GLOB ?"),
                       {reason, starred(text), result.likePattern});
            break;
        case 2:
            db.run(mark + QStringLiteral("NOT ") + key + QStringLiteral(" GLOB ?"),
                   {reason, result.likePattern});
            break;
        default:
            break;  // a stored step of another kind: the undo point only
    }
    transaction.commit();
    return result;
}
