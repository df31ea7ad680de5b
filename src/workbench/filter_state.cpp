/*
 * Moves rows in and out with UPDATEs on the combination table. The inversions and the click by
 * hand first copy unslt into preunslt and only then change unslt, because undoLast finds its rows
 * by comparing the two columns. resetAll and undoLast leave preunslt alone, so they start no new
 * undo step.
 */
#include "workbench/filter_state.h"

#include "storage/database.h"
#include "workbench/combination_table.h"

namespace {
// Flipping a Yes/No column: Yes is -1, No is 0.
const QString kFlipped = QStringLiteral("CASE WHEN [unslt] <> 0 THEN 0 ELSE -1 END");

struct BoundSql {
    QString sql;
    QVariantList params;
};

// Statements run in the order given, and later ones may rely on what earlier ones wrote. An
// exception from any of them skips the commit.
void runInTransaction(Database& db, std::initializer_list<BoundSql> statements) {
    Database::Transaction transaction(db);
    for (const BoundSql& statement : statements) db.run(statement.sql, statement.params);
    transaction.commit();
}
}  // namespace

void resetAll(Database& db, const QString& table) {
    runInTransaction(db, {{QStringLiteral("UPDATE %1 SET [unslt] = 0, [Fliter] = ''")
                               .arg(combinationTableSql(table)),
                           {}}});
}

// A row with preunslt 0 and unslt -1 comes back and loses its reason. One with preunslt -1 and
// unslt 0, brought in by the last operation, stays in. A second call in a row finds nothing to
// change.
void undoLast(Database& db, const QString& table) {
    runInTransaction(db, {{QStringLiteral("UPDATE %1 SET [unslt] = 0, [Fliter] = '' "
                                          "WHERE [preunslt] = 0 AND [unslt] <> 0")
                               .arg(combinationTableSql(table)),
                           {}}});
}

void invertAll(Database& db, const QString& table) {
    const QString t = combinationTableSql(table);
    // The copy must precede the flip, or preunslt would hold the flipped state. Joining text to
    // NULL gives NULL in SQL, so IFNULL keeps the prefix on a row without a reason.
    runInTransaction(
        db, {{QStringLiteral("UPDATE %1 SET [preunslt] = [unslt]").arg(t), {}},
             {QStringLiteral("UPDATE %1 SET [unslt] = %2, [Fliter] = ? || IFNULL([Fliter], '')")
                  .arg(t, kFlipped),
              {kPrefixInvertAll}}});
}

void invertLast(Database& db, const QString& table) {
    const QString t = combinationTableSql(table);
    // The old preunslt is needed to choose the rows but is overwritten by the second statement, so
    // it is saved in tmpunslt first. A row with preunslt 0 and unslt -1 ends with tmpunslt 0,
    // preunslt -1 and unslt 0; a row with preunslt -1 keeps its unslt.
    runInTransaction(
        db, {{QStringLiteral("UPDATE %1 SET [tmpunslt] = [preunslt]").arg(t), {}},
             {QStringLiteral("UPDATE %1 SET [preunslt] = [unslt]").arg(t), {}},
             {QStringLiteral("UPDATE %1 SET [unslt] = %2, [Fliter] = ? || IFNULL([Fliter], '') "
                             "WHERE [tmpunslt] = 0")
                  .arg(t, kFlipped),
              {kPrefixInvertLast}}});
}

HandToggle toggleByHand(Database& db, const QString& table, std::optional<int> idx) {
    const QString t = combinationTableSql(table);
    Database::Transaction transaction(db);
    db.run(QStringLiteral("UPDATE %1 SET [preunslt] = [unslt]").arg(t));
    HandToggle result = HandToggle::NoRow;
    if (idx) {
        const QVariant out =
            db.scalar(QStringLiteral("SELECT [unslt] FROM %1 WHERE [idx] = ?").arg(t), {*idx});
        // An invalid value means that no row has this idx: the result stays NoRow, yet the copy
        // made above is still committed.
        if (out.isValid() && out.toInt() != 0) {
            db.run(QStringLiteral("UPDATE %1 SET [unslt] = 0, [Fliter] = '' "
                                  "WHERE [unslt] <> 0 AND [idx] = ?")
                       .arg(t),
                   {*idx});
            result = HandToggle::Restored;
        } else if (out.isValid()) {
            db.run(QStringLiteral("UPDATE %1 SET [unslt] = -1, [Fliter] = ? "
                                  "WHERE [unslt] = 0 AND [idx] = ?")
                       .arg(t),
                   {kReasonByHand, *idx});
            result = HandToggle::Deleted;
        }
    }
    transaction.commit();
    return result;
}
