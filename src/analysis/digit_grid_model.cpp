/*
 * Presents the draws as a table with one row per draw and one column per position and digit,
 * followed by three summary rows for omissions, occurrences and picks. Draw cells are worked out
 * from the stored digits on each request, while summary cells hold ready texts. Inside the class
 * row 0 is the header and draws start at row 1; data and headerData translate from Qt's numbering.
 * setDraws must run before the summary setters, because it clears what they wrote.
 */
#include "analysis/digit_grid_model.h"

#include <QApplication>
#include <QPalette>

#include "desktop/fixed_colours.h"

namespace {
// Indexed by distance from omissionRow(), so the order must match the summary rows.
const QString kRowLabels[] = {QStringLiteral("遗漏期数"), QStringLiteral("出现次数(双击指定)"),
                              QStringLiteral("选中'√'")};
}  // namespace

DigitGridModel::DigitGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int DigitGridModel::rowCount(const QModelIndex& parent) const {
    // Row 0 is not counted because headerData serves it: 100 draws give 103 rows.
    return parent.isValid() ? 0 : drawCount() + 3;
}

int DigitGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kDigitGridColumns;
}

QString DigitGridModel::text(int row, int column) const {
    // The pick row is the last one, so this check also bounds the index into summaries_.
    if (column < 0 || column >= kDigitGridColumns || row < 0 || row > pickRow()) return {};
    if (row == 0) {
        if (column == 0) return QStringLiteral("期号\\每位各码");
        // Cell k shows 10p + d, which is k + 9.
        return isSeparatorColumn(column) ? QString() : QString::number(cellOfColumn(column) + 9);
    }
    if (row > drawCount()) {
        if (column == 0) return kRowLabels[row - omissionRow()];
        return summaries_[row - omissionRow()][column];
    }
    const Draw& draw = draws_[row - 1];
    if (column == 0) return QString::number(draw.issue);
    if (isSeparatorColumn(column)) return {};
    const int k = cellOfColumn(column);
    // Column 15 is cell 14, which gives p = 2 and d = 3; the cell shows 3 if the draw's second
    // digit is 3, otherwise nothing.
    const int p = (k - 1) / 10 + 1, d = (k - 1) % 10;
    return draw.digits[p - 1] == d ? QString::number(d) : QString();
}

QColor DigitGridModel::background(int row, int column) const {
    // Tested first so that separators keep their colour through the header and summary rows as
    // well.
    if (isSeparatorColumn(column)) return kSeparatorColor;
    // A draw cell has text just when its digit came, so the text decides the highlight.
    if (row >= 1 && row <= drawCount() && column > 0 && !text(row, column).isEmpty())
        return kDrawnColor;
    if (row == 0 || column == 0) return QApplication::palette().color(QPalette::Button);
    return QApplication::palette().color(QPalette::Base);
}

QVariant DigitGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Qt's row 0 is the first draw, which is row 1 in this class's numbering.
    const int row = index.row() + 1, column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return text(row, column);
        case Qt::BackgroundRole:
            return background(row, column);
        case Qt::ForegroundRole:
            return kDarkHighlight;
        case Qt::TextAlignmentRole:
            return int(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant DigitGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return text(0, section);
    if (role == Qt::BackgroundRole && isSeparatorColumn(section)) return kSeparatorColor;
    return {};
}

void DigitGridModel::setDraws(const decltype(Module1::DrawDigits)& draws, int drawCount) {
    beginResetModel();
    draws_.clear();
    draws_.reserve(drawCount);
    // The second condition stops at the end of the draw table if drawCount is larger than it.
    for (int n = 1; n <= drawCount && n < kDrawSlots; ++n)
        draws_.push_back(
            {draws[n][0], {int8_t(draws[n][1]), int8_t(draws[n][2]), int8_t(draws[n][3])}});
    // The old summaries belong to the previous draws, so the caller must set all three rows again,
    // picks included.
    summaries_ = {};
    endResetModel();
}

// A cell without a value is skipped and leaves the text already in the row; setDraws is what
// empties it.
void DigitGridModel::setOmissionRow(const OmissionCells& cells) {
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            if (cells[p][d])
                summary(omissionRow())[digitColumn(p, d)] = QString::number(*cells[p][d]);
    rowChanged(omissionRow());
}

void DigitGridModel::setOccurrenceRow(const DigitCounts& counts) {
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            summary(occurrenceRow())[digitColumn(p, d)] = QString::number(counts[p][d]);
    rowChanged(occurrenceRow());
}

// Takes the cell number, not the column: cell 11 is written to column 12. Numbers outside 1..30,
// such as the 0 that cellOfColumn gives for column 0, do nothing.
void DigitGridModel::setPickCell(int k, bool picked) {
    if (k < 1 || k > 30) return;
    const int column = cellColumn(k);
    summary(pickRow())[column] = picked ? QStringLiteral("√") : QString();
    const QModelIndex cell = cellIndex(pickRow(), column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

// Announcing the text alone is enough, since the colours of summary rows do not depend on their
// contents.
void DigitGridModel::rowChanged(int row) {
    emit dataChanged(cellIndex(row, 0), cellIndex(row, kDigitGridColumns - 1), {Qt::DisplayRole});
}
