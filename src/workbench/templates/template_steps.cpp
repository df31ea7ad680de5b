/*
 * Keeps the moban table as a numbered list in which a new step's idx is derived from the row
 * count. Both writers change and count inside one transaction, so the number returned belongs to
 * the change just committed.
 */
#include "workbench/templates/template_steps.h"

#include <QSqlQuery>

#include "storage/database.h"
#include "workbench/filters/super_filter_steps.h"

int templateStepCount(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [moban]")).toInt();
}

int appendTemplateStep(Database& db, int16_t kind) {
    Database::Transaction transaction(db);
    // With 4 rows the new step gets idx 5.
    const int before = templateStepCount(db);
    db.run(QStringLiteral("INSERT INTO [moban]([idx], [intCmdnb]) VALUES(?, ?)"),
           {before + 1, kind});
    transaction.commit();
    return before + 1;
}

int deleteLastTemplateStep(Database& db) {
    Database::Transaction transaction(db);
    // On an empty table MAX is NULL, no row matches, and the count returned is 0.
    db.run(QStringLiteral("DELETE FROM [moban] WHERE rowid = (SELECT MAX(rowid) FROM [moban])"));
    const int after = templateStepCount(db);
    transaction.commit();
    return after;
}

std::optional<QSqlRecord> templateStepRow(Database& db, int idx) {
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM [moban] WHERE [idx] = ?"), {idx});
    if (!query.next()) return std::nullopt;
    return query.record();
}

std::optional<int16_t> stepKindOf(const QSqlRecord& row) {
    const QVariant value = mobanField(row, QStringLiteral("intCmdnb"));
    bool ok = false;
    const int kind = value.toInt(&ok);
    // Checked before the cast: 40000 gives nothing instead of wrapping to a negative kind.
    if (value.isNull() || !ok || kind < INT16_MIN || kind > INT16_MAX) return std::nullopt;
    return int16_t(kind);
}
