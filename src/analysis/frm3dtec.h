#pragma once
// frm3Dtec, the single-parameter trend view (modal): the latest 240 values of the fig
// column named by ParamColumnName as a blue line with dots over a green and white grid,
// value labels to the right and issue labels below.
#include <QDialog>
#include <QFrame>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/trend_series.h"

class QLabel;

// The picture box: x runs 0..241 across the drawing area, y from 0 at the top to the scale
// top at the bottom edge; a value v stands at y = top - v. Draws from what it holds, so the
// chart survives repainting.
class TrendPicture : public QFrame {
    Q_OBJECT
  public:
    explicit TrendPicture(QWidget* parent);
    void setScale(const TrendScale& scale);
    void setValues(std::vector<int> values);
    const std::vector<int>& values() const { return values_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TrendScale scale_;
    std::vector<int> values_;
};

class frm3Dtec : public QDialog {
    Q_OBJECT
  public:
    explicit frm3Dtec(QWidget* parent = nullptr);
    // Draws the column named by ParamColumnName and shows the window modally.
    static void open(QWidget* parent);

    void Form_Activate();
    void Canshutj(const QString& strXnum);

    int16_t intMaxnum = 0;
    int16_t intScaleTop = 5;
    TrendPicture* picture() const { return Picture1_; }
    QLabel* valueLabel(int i) const { return Label7_[i]; }
    QLabel* issueLabel(int i) const { return Label8_[i]; }

  private:
    void DrawScale();
    // The series of a column fig has; empty when the name or the database fails.
    TrendSeries seriesOf(const QString& name) const;

    TrendPicture* Picture1_ = nullptr;
    std::array<QLabel*, 31> Label7_{};
    std::array<QLabel*, kTrendLabels> Label8_{};
};
