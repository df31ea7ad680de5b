#pragma once
// frmBigt, the enlarged sum chart (modal over Frmtec2): the sums of the newest 41 draws in
// blue with their weighted trend line in green and a tag at every point, drawn at every
// activation; a click with any button but the right one replays the sum line as a trace
// that ends in a pulsing line.
#include "charts/chart_animator.h"
#include "charts/chart_window.h"

class frmBigt : public ChartWindow {
    Q_OBJECT
  public:
    explicit frmBigt(QWidget* parent = nullptr);
    static void open(QWidget* parent);

    void Form_Activate() override;
    void Form_MouseUp(Qt::MouseButton button, const QPoint& globalPos) override;

    ChartBox* Picture1() const { return Picture1_; }
    const TagLabels& Label14() const { return Label14_; }
    ChartAnimator& animator() { return *animator_; }

  protected:
    void done(int result) override;

  private:
    void animate();

    ChartBox* Picture1_ = nullptr;
    TagLabels Label14_;
    ChartAnimator* animator_ = nullptr;
};
