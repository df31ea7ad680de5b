#include "workbench/combination_model.h"

#include <QColor>
#include <QSqlError>
#include <QSqlQuery>

#include "storage/database.h"
#include "workbench/number_list.h"

bool CombinationModel::bind(Database& db, const NumberListQuery& list) {
    QSqlQuery query(db.connection());
    if (!query.prepare(list.sql)) return false;
    for (const QVariant& value : list.params) query.addBindValue(value);
    if (!query.exec()) return false;
    titles_.clear();
    greyed_.clear();
    setQuery(std::move(query));
    // Fetching every row makes rowCount exact and ends the statement, so later writes and
    // table rebuilds on the same connection are never blocked by the grid.
    while (canFetchMore()) fetchMore();
    return !lastError().isValid();
}

void CombinationModel::setTitle(int column, const QString& title) {
    titles_.insert(column, title);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CombinationModel::setGreyed(int row, bool greyed) {
    if (greyed)
        greyed_.insert(row, true);
    else
        greyed_.remove(row);
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::ForegroundRole});
}

std::optional<int> CombinationModel::idxAt(int row) const {
    if (row < 0 || row >= rowCount()) return std::nullopt;
    bool ok = false;
    const int idx = QSqlQueryModel::data(index(row, 0)).toInt(&ok);
    if (!ok) return std::nullopt;
    return idx;
}

QVariant CombinationModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole && index.column() == 0 && greyed_.contains(index.row()))
        return QColor(178, 178, 178);
    if (role == Qt::TextAlignmentRole && index.column() < 5) return int(Qt::AlignCenter);
    return QSqlQueryModel::data(index, role);
}

QVariant CombinationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && titles_.contains(section))
        return titles_.value(section);
    // The reason column is far wider than the grid: its title stands at its left edge,
    // above the reasons, where it can be seen.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 5)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QSqlQueryModel::headerData(section, orientation, role);
}
