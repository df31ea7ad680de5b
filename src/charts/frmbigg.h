#pragma once
// FrmBigg, the enlarged deviation chart (modal over the history analysis window): nothing is
// drawn until a button is clicked; Command1..3 chart how far one position's digits lay from
// 4.5 over the newest 41 draws with the weighted trend line, Command11..13 replay one
// position as a traced and pulsing line.
#include "charts/chart_animator.h"
#include "charts/chart_window.h"

class FrmBigg : public ChartWindow {
    Q_OBJECT
  public:
    explicit FrmBigg(QWidget* parent = nullptr);
    static void open(QWidget* parent);

    void Form_Load();
    void Form_Activate() override;
    void Command1_Click() { drawPosition(1); }
    void Command2_Click() { drawPosition(2); }
    void Command3_Click() { drawPosition(3); }
    void Command11_Click() { animatePosition(1); }
    void Command12_Click() { animatePosition(2); }
    void Command13_Click() { animatePosition(3); }

    ChartBox* Picture1() const { return Picture1_; }
    const TagLabels& Label14() const { return Label14_; }
    ChartAnimator& animator() { return *animator_; }

  protected:
    void done(int result) override;

  private:
    void drawPosition(int position);
    void animatePosition(int position);

    ChartBox* Picture1_ = nullptr;
    TagLabels Label14_;
    ChartAnimator* animator_ = nullptr;
};
