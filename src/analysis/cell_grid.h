#pragma once
// The small fixed-size tables of the analysis views (pair, triple and follow tables, the
// probability moments): a model of texts in which row 0 and column 0 are the header cells,
// numbered as the windows name their cells, and the view that shows it.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <optional>
#include <vector>

class QTableView;
class QWidget;

struct CellGridColours {
    std::optional<QColor> cellBack, cellText, headerText;
};

class CellGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit CellGridModel(QObject* parent, CellGridColours colours = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Empties every cell and sets the size (Rows, Cols).
    void reset(int rows, int columns);
    void setText(int row, int column, const QString& text);
    QString text(int row, int column) const;

  private:
    CellGridColours colours_;
    int columns_ = 0;
    std::vector<QStringList> rows_;
};

// A view over the model without the view's own headers: row 0 and column 0 of the model
// are painted as header cells. Grid lines in light grey.
QTableView* makeCellGridView(QWidget* parent, CellGridModel* model);

// The design colours of the pair, triple and follow tables.
CellGridColours tableColours();
