/*
 * Holds the two values menu commands leave for their views, and checks a column name against the
 * columns the database reports.
 */
#include "analysis/view_params.h"

#include "storage/database.h"

QString ParamColumnName;
int16_t FollowLag = 0;

std::optional<QString> figColumn(Database& history, const QString& name) {
    for (const QString& column : history.columns(QStringLiteral("fig")))
        if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
    return std::nullopt;
}
