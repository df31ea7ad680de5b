#include "workbench/group_template.h"

#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {
// The layout of a rebuilt template: the digits first, then the columns in the order the
// rebuild adds them. Flags are never empty.
const QString kRebuiltTemplate = QStringLiteral(
    "CREATE TABLE [zuheMoban]([fig1] INTEGER,[fig2] INTEGER,[fig3] INTEGER,[idx] INTEGER,"
    "[unslt] INTEGER NOT NULL DEFAULT 0,[canshu] INTEGER,[Numstring] TEXT,"
    "[NumstringArr] TEXT,[fliter] TEXT,[preunslt] INTEGER NOT NULL DEFAULT 0,"
    "[tmpunslt] INTEGER NOT NULL DEFAULT 0,[Gpslt] INTEGER NOT NULL DEFAULT 0,"
    "[Errnum] INTEGER)");
}  // namespace

int addToGroupTemplate(Database& db, const QString& source) {
    const QString from = combinationTableSql(source);
    Database::Transaction transaction(db);
    // A scratch table left by an earlier failure must not stop this add.
    db.run(QStringLiteral("DROP TABLE IF EXISTS [Tmp]"));
    if (!db.hasTable(QStringLiteral("zuheMoban")))
        recreateCombinationTable(db, QStringLiteral("zuheMoban"));
    db.run(QStringLiteral("INSERT INTO [zuheMoban]([fig1],[fig2],[fig3]) "
                          "SELECT [fig1],[fig2],[fig3] FROM %1 WHERE [unslt] = 0 ORDER BY rowid")
               .arg(from));
    db.run(
        QStringLiteral("CREATE TABLE [Tmp] AS SELECT [fig1],[fig2],[fig3] FROM [zuheMoban] "
                       "GROUP BY [fig1],[fig2],[fig3] ORDER BY MIN(rowid)"));
    db.run(QStringLiteral("DROP TABLE [zuheMoban]"));
    db.run(kRebuiltTemplate);
    db.run(
        QStringLiteral("INSERT INTO [zuheMoban]([fig1],[fig2],[fig3],[idx]) "
                       "SELECT [fig1],[fig2],[fig3],rowid FROM [Tmp] ORDER BY rowid"));
    db.run(QStringLiteral("DROP TABLE [Tmp]"));
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [zuheMoban]")).toInt();
    transaction.commit();
    return rows;
}

void clearGroupTemplate(Database& db) {
    Database::Transaction transaction(db);
    recreateCombinationTable(db, QStringLiteral("zuheMoban"));
    transaction.commit();
}
