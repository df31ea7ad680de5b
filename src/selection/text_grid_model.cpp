#include "selection/text_grid_model.h"

TextGridModel::TextGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns) {
    for (int c = 0; c < columns_; ++c) titles_ << QString();
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return text(index.row(), index.column());
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    return title(section);
}

void TextGridModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= columns_) return;
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TextGridModel::title(int column) const { return titles_.value(column); }

void TextGridModel::setRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString TextGridModel::text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return rows_[row].value(column);
}
