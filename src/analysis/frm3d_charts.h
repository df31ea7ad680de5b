#pragma once
// The digit charts (modal): frm3D, the digits of each position over every draw on a lane of
// their own in 3-D, and FrmCir, one pie per position cut by how often each digit came. Both draw
// the history of the moment they load.
#include <QDialog>

class QChart;
class QChartView;
class DigitLanesView;
class QValueAxis;

// Shows `chart` in the view, which takes it, and deletes the chart shown before.
void showChart(QChartView* view, QChart* chart);
// Labels the axis at whole numbers only (multiples of a step of 1, 2 or 5 times a power of
// ten, at most maxSteps steps apart over its range), also after a zoom changes the range.
void labelWholeNumbers(QValueAxis* axis, int maxSteps);

class frm3D : public QDialog {
    Q_OBJECT
  public:
    explicit frm3D(QWidget* parent = nullptr);
    static void open(QWidget* parent);
    void Form_Load();
    DigitLanesView* chart() const;

  private:
    DigitLanesView* MSChart1_ = nullptr;
};

class FrmCir : public QDialog {
    Q_OBJECT
  public:
    explicit FrmCir(QWidget* parent = nullptr);
    static void open(QWidget* parent);
    void Form_Load();
    QChart* chart() const;

  private:
    QChartView* MSChart1_ = nullptr;
};
