#pragma once
// FrmXg, the pair and triple tables (modal): the pair table of every draw when it opens; a
// right click on the grid switches between "2项相关" and "3项相关" (asking for the digit).
#include <QDialog>
#include <cstdint>

#include "analysis/pair_tables.h"

class CellGridModel;
class QMenu;
class QTableView;

class FrmXg : public QDialog {
    Q_OBJECT
  public:
    explicit FrmXg(QWidget* parent = nullptr);
    // Loads the window over the current history and shows it modally.
    static void open(QWidget* parent);

    void Form_Load();
    void XG2();
    void XG3();
    void MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
    void mnuXiangguan_Click(int16_t Index);

    CellGridModel& model() const { return *model_; }
    QTableView* grid() const { return MSFlexGrid1_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillGrid(const DigitPairCounts& counts);

    CellGridModel* model_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QMenu* mnuXiang_ = nullptr;
};
