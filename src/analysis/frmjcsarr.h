#pragma once
// FrmJcsarr, the parameter list (modal): every draw with its stored statistics; a
// double-click sorts by the clicked column, the right button offers the copy into the
// spreadsheet file "Print.xlsx" beside the program, opened in the desktop's spreadsheet.
#include <QAbstractTableModel>
#include <QDialog>
#include <optional>
#include <vector>

#include "analysis/parameter_list.h"

class QMenu;
class QTableView;

class ParameterListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(std::vector<ParameterRow> rows);
    const std::vector<ParameterRow>& rows() const { return rows_; }

  private:
    std::vector<ParameterRow> rows_;
};

class FrmJcsarr : public QDialog {
    Q_OBJECT
  public:
    explicit FrmJcsarr(QWidget* parent = nullptr);
    static void open(QWidget* parent);

    void Form_Load();
    void xianshi();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void mnuPrint_Click();

    ParameterListModel& model() const { return *model_; }
    QTableView* grid() const { return MSFlexGrid1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Reads the list in issue order or sorted by a column; a failing query leaves no rows.
    void showList(std::optional<int> sortColumn);

    ParameterListModel* model_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QMenu* mnuMlp_ = nullptr;
};
