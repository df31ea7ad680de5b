#pragma once
// The model behind the workbench grid: one row per record of a combination list, fetched
// whole at binding (so counts are exact and no statement stays open), with titles written
// per column over the field names and the index cells of rows deleted by hand greyed.
#include <QHash>
#include <QSqlQueryModel>
#include <QStringList>

class Database;
struct NumberListQuery;

class CombinationModel : public QSqlQueryModel {
    Q_OBJECT
  public:
    using QSqlQueryModel::QSqlQueryModel;

    // Runs the list's query and shows its rows; titles and greyed cells start afresh.
    // On failure (false) the model keeps what it showed.
    bool bind(Database& db, const NumberListQuery& list);

    // Writes the title of one column of the title row; unwritten columns show field names.
    void setTitle(int column, const QString& title);
    // The index cell of a row drawn grey (deleted by hand) or in the default colour.
    void setGreyed(int row, bool greyed);
    bool isGreyed(int row) const { return greyed_.contains(row); }
    // The idx shown in column 0 of a row, or nothing.
    std::optional<int> idxAt(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QHash<int, QString> titles_;
    QHash<int, bool> greyed_;
};
