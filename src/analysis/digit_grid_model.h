#pragma once
// The model behind the history analysis window's grid. Cells are numbered as the window
// names them: row 0 is the header (the view's horizontal header), rows 1..N the draws,
// N + 1 omission, N + 2 occurrence, N + 3 picks; model row r is grid row r + 1.
#include <QAbstractTableModel>
#include <QColor>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/digit_grid.h"
#include "common/state.h"

class DigitGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static inline const QColor kDrawnColor = QColor(0, 255, 0);
    static inline const QColor kSeparatorColor = QColor(0, 0, 255);

    explicit DigitGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Draws 1..drawCount of `draws`; the summary rows start empty.
    void setDraws(const decltype(Module1::DrawDigits)& draws, int drawCount);
    // A cell left empty in `cells` keeps what the row showed.
    void setOmissionRow(const OmissionCells& cells);
    void setOccurrenceRow(const DigitCounts& counts);
    void setPickCell(int k, bool picked);

    int drawCount() const { return static_cast<int>(draws_.size()); }
    int omissionRow() const { return drawCount() + 1; }
    int occurrenceRow() const { return drawCount() + 2; }
    int pickRow() const { return drawCount() + 3; }

    // Text and background of a cell in grid numbering (row 0 the header).
    QString text(int row, int column) const;
    QColor background(int row, int column) const;
    // The model index of a grid cell (row 1 or below).
    QModelIndex cellIndex(int row, int column) const { return index(row - 1, column); }

  private:
    struct Draw {
        int32_t issue;
        std::array<int8_t, 3> digits;
    };
    using SummaryRow = std::array<QString, kDigitGridColumns>;
    SummaryRow& summary(int row) { return summaries_[row - omissionRow()]; }
    void rowChanged(int row);

    std::vector<Draw> draws_;
    std::array<SummaryRow, 3> summaries_{};
};
