/*
 * Serves a grid from strings held in memory. setRows swaps the whole content and resets the model,
 * while setTitle and setHeaderData change one header cell and signal just that section. Lookups
 * outside the held data give empty text, so rows may be shorter than the column count.
 */
#include "selection/text_grid_model.h"

TextGridModel::TextGridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), titleAlignments_(size_t(columns)) {
    // One empty title per column, so that setTitle can assign by index.
    for (int c = 0; c < columns_; ++c) titles_ << QString();
}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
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
    if (orientation == Qt::Vertical || section < 0 || section >= columns_) return {};
    if (role == Qt::TextAlignmentRole) return titleAlignments_[size_t(section)];
    if (role != Qt::DisplayRole) return {};
    return title(section);
}

bool TextGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                  int role) {
    // Only alignments are taken here; title texts go through setTitle.
    if (orientation == Qt::Vertical || role != Qt::TextAlignmentRole || section < 0 ||
        section >= columns_)
        return false;
    // An unchanged value counts as success but sends no signal, sparing the views needless work.
    if (titleAlignments_[size_t(section)] == value) return true;
    titleAlignments_[size_t(section)] = value;
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

void TextGridModel::setTitle(int column, const QString& title) {
    if (column < 0 || column >= columns_) return;
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TextGridModel::title(int column) const { return titles_.value(column); }

void TextGridModel::setRows(std::vector<QStringList> rows) {
    // The reset makes attached views drop their current cell and selection, so neither survives a
    // refill.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString TextGridModel::text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return rows_[row].value(column);
}
