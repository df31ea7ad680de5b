#pragma once
// The eight small-multiple windows (Frmtec1..4, FrmDiv3, FrmDiv5, Frmjo, Frmbm): one class
// built from its window's descriptor. Every activation redraws every box from the per-draw
// arrays of that moment; a left click on Frmtec2's sum box opens the enlarged sum chart.
#include "charts/chart_window.h"
#include "charts/small_multiples.h"

class SmallMultipleWindow : public ChartWindow {
    Q_OBJECT
  public:
    explicit SmallMultipleWindow(const SmallMultipleDesign& design, QWidget* parent = nullptr);

    // Creates the window, shows it modally and returns when it has been closed.
    static void open(const SmallMultipleDesign& design, QWidget* parent);

    void Form_Activate() override;
    // The sum box of Frmtec2: shows frmBigt modally, then redraws on coming back.
    void Picture1_Click();

    const SmallMultipleDesign& design() const { return design_; }
    ChartBox* box(const QString& name) const;

  private:
    void addBoxWithLabels(const ChartBoxDesign& box, int index);

    const SmallMultipleDesign& design_;
    std::vector<ChartBox*> boxes_;
};
