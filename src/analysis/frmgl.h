#pragma once
// frmGl, the probability moments (modal): per position the sample mean, variance,
// deviation and central moments of the drawn digits, beside those about the ideal mean.
#include <QDialog>

class CellGridModel;
class QTableView;

class frmGl : public QDialog {
    Q_OBJECT
  public:
    explicit frmGl(QWidget* parent = nullptr);
    static void open(QWidget* parent);

    // Loads the per-draw arrays when they are not loaded, then fills the grid.
    void Form_Load();
    CellGridModel& model() const { return *model_; }

  private:
    CellGridModel* model_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
};
