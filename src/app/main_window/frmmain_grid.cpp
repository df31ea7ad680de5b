/*
 * Serves the draw history to a table view, with a label column made from the row number ahead of
 * the stored values. Callers of value and setValue count rows from 1, as the header is row 0,
 * while the model and rows_ count from 0. Each change of the row count is wrapped in Qt's begin
 * and end calls, which keeps attached views in step.
 */
#include "app/main_window/frmmain_grid.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

int HistoryGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table has no child rows, so a valid parent gets none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant HistoryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (column == 0) return QStringLiteral("%1期").arg(index.row() + 1);
            return QString::number(rows_[index.row()][column - 1]);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            // Column 0 is the grid's fixed column.
            if (column == 0) return QApplication::palette().button();
            return {};
        default:
            return {};
    }
}

QVariant HistoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    static const char* const titles[kColumns] = {"录入期数", "开奖期号", "第1位", "第2位", "第3位"};
    if (section < 0 || section >= kColumns) return {};
    return QString::fromUtf8(titles[section]);
}

void HistoryGridModel::fill(const decltype(Module1::DrawDigits)& draws, int count) {
    beginResetModel();
    // Draws start at index 1 of the array: a count of 3 copies entries 1 to 3, and a negative
    // count copies none.
    rows_.assign(draws.begin() + 1, draws.begin() + 1 + std::clamp(count, 0, kMaxDraws));
    endResetModel();
}

void HistoryGridModel::cutToHeader() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void HistoryGridModel::appendRow(const Row& row) {
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.push_back(row);
    endInsertRows();
}

void HistoryGridModel::removeLastRow() {
    // On an empty list the row index below would be -1.
    if (rows_.empty()) return;
    const int last = static_cast<int>(rows_.size()) - 1;
    beginRemoveRows({}, last, last);
    rows_.pop_back();
    endRemoveRows();
}

int32_t HistoryGridModel::value(int gridRow, int gridColumn) const {
    if (gridRow < 1 || gridRow > static_cast<int>(rows_.size()) || gridColumn < 1 || gridColumn > 4)
        return 0;
    return rows_[gridRow - 1][gridColumn - 1];
}

void HistoryGridModel::setValue(int gridRow, int gridColumn, int32_t value) {
    if (gridRow < 1 || gridRow > static_cast<int>(rows_.size()) || gridColumn < 1 || gridColumn > 4)
        return;
    // Grid row 5, column 2 is rows_[4][1], because column 0 is the label and is not stored.
    rows_[gridRow - 1][gridColumn - 1] = value;
    // The model's columns include the label, so only the row is shifted.
    const QModelIndex changed = index(gridRow - 1, gridColumn);
    emit dataChanged(changed, changed);
}
