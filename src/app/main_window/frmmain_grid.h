#pragma once
// The history grid's model: one row per draw (the grid's row n is model row n - 1, the
// header row is the horizontal header), columns "录入期数", "开奖期号", "第1位", "第2位",
// "第3位". It holds its own copy of the values, so the grid shows what was put into it.
#include <QAbstractTableModel>
#include <array>
#include <cstdint>
#include <vector>

#include "common/state.h"

class HistoryGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 5;
    // Issue and the three digits of one draw: grid columns 1..4.
    using Row = std::array<int32_t, 4>;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows 1..count from draws (column 0 issue, 1..3 digits).
    void fill(const decltype(Module1::DrawDigits)& draws, int count);
    // Back to the header row alone.
    void cutToHeader();
    void appendRow(const Row& row);
    void removeLastRow();
    // Grid row 1.., grid column 1..4.
    int32_t value(int gridRow, int gridColumn) const;
    void setValue(int gridRow, int gridColumn, int32_t value);
    // Rows including the header row, as the grid counts them.
    int gridRows() const { return static_cast<int>(rows_.size()) + 1; }

  private:
    std::vector<Row> rows_;
};
