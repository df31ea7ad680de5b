#pragma once
// The model behind the selection windows' grids: a title row (the horizontal header) over
// rows of texts held by the model, so a grid shows what was last put into it.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TextGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    TextGridModel(int columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Takes a title's alignment (Qt::TextAlignmentRole); an invalid value gives the header's own.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

    void setTitle(int column, const QString& title);
    QString title(int column) const;
    // Replaces every row; short rows show empty cells.
    void setRows(std::vector<QStringList> rows);
    QString text(int row, int column) const;

  private:
    int columns_;
    QStringList titles_;
    std::vector<QVariant> titleAlignments_;
    std::vector<QStringList> rows_;
};
