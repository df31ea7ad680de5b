/*
 * Takes out the rows whose three digits equal those of a template row, using one UPDATE with a
 * subquery. The joined digits are written first in the same transaction, but the match does not
 * read them. They are stored in the table even when there is no template.
 */
#include "workbench/filters/group_template_match.h"

#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {
void writeJoinedDigits(Database& db, const QString& tableSql) {
    db.run(QStringLiteral("UPDATE %1 SET [Numstring] = [fig1] || [fig2] || [fig3]").arg(tableSql));
}
}  // namespace

int runTemplateMatch(Database& db, const QString& table) {
    const QString tableSql = combinationTableSql(table);
    const QString templateSql = combinationTableSql(QStringLiteral("zuheMoban"));
    Database::Transaction transaction(db);
    writeJoinedDigits(db, tableSql);
    int marked = 0;
    if (db.hasTable(QStringLiteral("zuheMoban"))) {
        // When the table is the template itself its joined digits are already written; each row
        // still in then matches itself and goes out.
        if (table.compare(QStringLiteral("zuheMoban"), Qt::CaseInsensitive) != 0)
            writeJoinedDigits(db, templateSql);
        // Compared digit by digit: the joined text alone would take 1 23 4 for 12 3 4.
        QSqlQuery query = db.exec(
            QStringLiteral("UPDATE %1 SET [unslt] = -1 WHERE [unslt] = 0 AND "
                           "([fig1],[fig2],[fig3]) IN (SELECT [fig1],[fig2],[fig3] FROM %2)")
                .arg(tableSql, templateSql));
        // Rows that were already out fail the WHERE test and are not counted.
        marked = query.numRowsAffected();
    }
    transaction.commit();
    return marked;
}

// Lists by rowid and not by idx, so the rows follow the table's own key order.
QString templateMatchListSql(const QString& table) {
    return QStringLiteral(
               "SELECT [idx],[fig1],[fig2],[fig3],[unslt] FROM %1 WHERE [unslt] = 0 "
               "ORDER BY rowid")
        .arg(combinationTableSql(table));
}
