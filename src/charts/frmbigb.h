#pragma once
// FrmBigb, the enlarged digit chart (modal over the history analysis window): at every
// activation the digits of the three positions over the newest 41 draws; Command1..3 chart
// one position with its trend line and mean lines, Command11..13 replay one position as a
// traced and pulsing line.
#include <array>

#include "charts/chart_animator.h"
#include "charts/chart_window.h"

class QPushButton;

class FrmBigb : public ChartWindow {
    Q_OBJECT
  public:
    explicit FrmBigb(QWidget* parent = nullptr);
    static void open(QWidget* parent);

    void Form_Load();
    void Form_Activate() override;
    void Command1_Click() { drawPosition(1); }
    void Command2_Click() { drawPosition(2); }
    void Command3_Click() { drawPosition(3); }
    void Command11_Click() { animatePosition(1); }
    void Command12_Click() { animatePosition(2); }
    void Command13_Click() { animatePosition(3); }

    // Mean digit per position 1..3 over the history at loading; index 0 unused.
    std::array<double, 4> SampleMean{};
    std::array<float, 3> IdealMean{};  // positions 1..3 at 0..2

    ChartBox* Picture1() const { return Picture1_; }
    // Tag rows Label1..Label7 (index 1..7).
    const TagLabels& tagRow(int array) const { return rows_[array]; }
    ChartAnimator& animator() { return *animator_; }

  protected:
    void done(int result) override;

  private:
    void drawPosition(int position);
    void animatePosition(int position);
    void hideAllTags();
    void connectButton(const QString& name, const QString& caption, const TwipsRect& rect,
                       void (FrmBigb::*handler)());

    ChartBox* Picture1_ = nullptr;
    std::array<TagLabels, 8> rows_;
    ChartAnimator* animator_ = nullptr;
};
