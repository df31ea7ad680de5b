/*
 * Builds the two modal digit charts, with helpers to swap a view's chart and label an axis. The
 * constructors only set up empty controls; open creates the window on the stack, loads the draws
 * from the global state and then shows it. Form_Load therefore has to run before showModal, or the
 * window comes up without data.
 */
#include "analysis/frm3d_charts.h"

#include <QChartView>
#include <QLegendMarker>
#include <QPieSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "analysis/axis_label_step.h"
#include "analysis/digit_charts.h"
#include "analysis/digit_lanes_view.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/ui_service.h"

namespace {
QChartView* chartView(QDialog* window) {
    auto* view = new QChartView(window);
    view->setObjectName(QStringLiteral("MSChart1"));
    view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

// One colour per digit, the same in the three pies.
QColor digitColour(int digit) { return QColor::fromHsv(digit * 36, 200, 230); }
}  // namespace

void showChart(QChartView* view, QChart* chart) {
    // setChart hands the previous chart back to the caller, so it is fetched first and deleted
    // only once the view has let go of it.
    QChart* previous = view->chart();
    view->setChart(chart);
    delete previous;
}

void labelWholeNumbers(QValueAxis* axis, int maxSteps) {
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTickType(QValueAxis::TicksDynamic);
    // Ticks count from 0, not from the range's start: a range of 3 to 47 with at most 10 steps
    // gets step 5 and labels 5, 10 up to 45.
    axis->setTickAnchor(0);
    const auto fit = [axis, maxSteps](qreal min, qreal max) {
        axis->setTickInterval(wholeLabelStep(max - min, maxSteps));
    };
    // The signal reports only later changes, so the present range is fitted by hand.
    fit(axis->min(), axis->max());
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, fit);
}

frm3D::frm3D(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm3D"));
    setWindowTitle(QStringLiteral("历史号码走势3D跟踪显示"));
    resize(twipsToPixels(11880), twipsToPixels(8505));
    MSChart1_ = new DigitLanesView(this);
    MSChart1_->setObjectName(QStringLiteral("MSChart1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MSChart1_);
}

void frm3D::open(QWidget* parent) {
    frm3D window(parent);
    window.Form_Load();
    ui().showModal(window);
}

DigitLanesView* frm3D::chart() const { return MSChart1_; }

void frm3D::Form_Load() { MSChart1_->setDraws(drawnDigits(g.DrawDigits, g.DrawCount)); }

FrmCir::FrmCir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCir"));
    setWindowTitle(QStringLiteral("历史号码概率饼形图"));
    resize(twipsToPixels(9060), twipsToPixels(7770));
    MSChart1_ = chartView(this);
}

void FrmCir::open(QWidget* parent) {
    FrmCir window(parent);
    window.Form_Load();
    ui().showModal(window);
}

QChart* FrmCir::chart() const { return MSChart1_->chart(); }

void FrmCir::Form_Load() {
    const PieCounts counts = digitPieCounts(g.DrawDigits, g.DrawCount);
    auto* chart = new QChart;
    for (int p = 1; p <= 3; ++p) {
        auto* pie = new QPieSeries(chart);
        pie->setName(QStringLiteral("第%1位").arg(p));
        // A digit that never came is still added with count 0, so each pie has ten slices.
        for (int d = 0; d <= 9; ++d)
            pie->append(QString::number(d), counts[p][d])->setColor(digitColour(d));
        // Centres the pies at 1/6, 3/6 and 5/6 of the chart's width.
        pie->setHorizontalPosition((2 * p - 1) / 6.0);
        pie->setPieSize(0.38);
        // The legend has markers for a series only once the chart holds it, so this comes before
        // hiding them.
        chart->addSeries(pie);
        // The digits' colours agree in the three pies: one legend entry per digit is enough.
        if (p > 1)
            for (QLegendMarker* marker : chart->legend()->markers(pie)) marker->setVisible(false);
    }
    chart->legend()->setVisible(true);
    showChart(MSChart1_, chart);
}
