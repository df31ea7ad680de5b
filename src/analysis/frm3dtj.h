#pragma once
// frm3Dtj, the parameter distribution view (modal): one bar per value of the fig column
// named by ParamColumnName, as high as the number of draws holding that value.
#include <QDialog>
#include <vector>

#include "analysis/distribution.h"

class QChart;
class QChartView;

class frm3Dtj : public QDialog {
    Q_OBJECT
  public:
    explicit frm3Dtj(QWidget* parent = nullptr);
    // Draws the column named by ParamColumnName and shows the window modally.
    static void open(QWidget* parent);

    void Form_Activate();
    void Canshutj(const QString& strXnum);

    // What the chart shows: one row per value, in order.
    const std::vector<ValueCount>& rows() const { return rows_; }
    QChart* chart() const;

  private:
    QChartView* MSChart1_ = nullptr;
    std::vector<ValueCount> rows_;
};
