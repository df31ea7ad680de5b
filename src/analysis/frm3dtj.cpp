#include "analysis/frm3dtj.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "analysis/axis_label_step.h"
#include "analysis/frm3d_charts.h"
#include "analysis/view_params.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"

namespace {
// The count axis carries at most this many steps between labels.
constexpr int kCountLabelSteps = 10;
}  // namespace

frm3Dtj::frm3Dtj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm3Dtj"));
    setWindowTitle(QStringLiteral("参数分布统计分析条形图"));
    resize(twipsToPixels(11880), twipsToPixels(8595));
    MSChart1_ = new QChartView(this);
    MSChart1_->setObjectName(QStringLiteral("MSChart1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSChart1_);
}

void frm3Dtj::open(QWidget* parent) {
    frm3Dtj window(parent);
    window.Form_Activate();
    ui().showModal(window);
}

QChart* frm3Dtj::chart() const { return MSChart1_->chart(); }

void frm3Dtj::Form_Activate() { Canshutj(ParamColumnName); }

// A column the history does not have, or a failing query, leaves the chart without bars.
void frm3Dtj::Canshutj(const QString& strXnum) {
    rows_.clear();
    if (g.dbHistory) {
        try {
            if (const std::optional<QString> column = figColumn(*g.dbHistory, strXnum))
                rows_ = valueDistribution(*g.dbHistory, *column);
        } catch (const DbError&) {
            rows_.clear();
        }
    }
    auto* chart = new QChart;
    auto* set = new QBarSet(QString());
    QStringList labels;
    int highest = 0;
    for (const ValueCount& row : rows_) {
        set->append(row.count);
        labels << QString::number(row.value);
        highest = std::max(highest, row.count);
    }
    auto* bars = new QBarSeries(chart);
    bars->append(set);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis(chart);
    x->append(labels);
    // Small labels, turned upright when there are many bars, so every value stays readable.
    QFont small = x->labelsFont();
    small.setPointSizeF(7);
    x->setLabelsFont(small);
    if (labels.size() > 30) x->setLabelsAngle(-90);
    auto* y = new QValueAxis(chart);
    if (highest > 0) {
        // Counts are whole: the axis ends on a labelled step above the highest bar.
        const int step = wholeLabelStep(highest, kCountLabelSteps);
        y->setRange(0, (highest + step - 1) / step * step);
        labelWholeNumbers(y, kCountLabelSteps);
    } else {
        // Nothing counted: a bare axis at 0.
        y->setRange(0, 1);
        y->setLabelFormat(QStringLiteral("%d"));
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(2);
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    chart->legend()->setVisible(false);
    showChart(MSChart1_, chart);
}
