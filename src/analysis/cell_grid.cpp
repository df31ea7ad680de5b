/*
 * Keeps a table of plain texts and paints its first row and first column as header cells, so the
 * view needs no headers of its own. The owner sizes the table with reset, then fills it with
 * setText, and each change reaches the view through the model's signals. The colours are fixed at
 * construction, and a colour left empty falls back to the view's own.
 */
#include "analysis/cell_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

CellGridModel::CellGridModel(QObject* parent, CellGridColours colours)
    : QAbstractTableModel(parent), colours_(colours) {}

// A valid parent means a child of a cell; this table is flat, so it has none.
int CellGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CellGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool header = index.row() == 0 || index.column() == 0;
    switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::BackgroundRole:
            if (header) return QApplication::palette().color(QPalette::Button);
            return colours_.cellBack ? QVariant(*colours_.cellBack) : QVariant();
        case Qt::ForegroundRole: {
            // Header cells choose their text colour apart from the body, while their background
            // comes from the application palette and ignores colours_.
            const std::optional<QColor>& colour = header ? colours_.headerText : colours_.cellText;
            return colour ? QVariant(*colour) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
    }
}

void CellGridModel::reset(int rows, int columns) {
    beginResetModel();
    columns_ = columns;
    rows_.assign(rows, QStringList());
    // Every row gets exactly columns_ empty texts; the bounds checks in setText and text rely on
    // this before they index a row.
    for (QStringList& row : rows_)
        for (int c = 0; c < columns; ++c) row << QString();
    endResetModel();
}

// A cell outside the current size is ignored, so reset must come first: on a new model every call
// is dropped.
void CellGridModel::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) return;
    rows_[row][column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

QString CellGridModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) return {};
    return rows_[row][column];
}

// The parent owns the view, but setModel takes no ownership, so the model must be kept alive by
// its own parent.
QTableView* makeCellGridView(QWidget* parent, CellGridModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("MSFlexGrid1"));
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setStyleSheet(
        QStringLiteral("QTableView { gridline-color: rgb(192,192,192); "
                       "selection-color: rgb(255,192,192); }"));
    return view;
}

CellGridColours tableColours() {
    return {QColor(192, 255, 192), QColor(0, 0, 255), QColor(0, 0, 192)};
}
