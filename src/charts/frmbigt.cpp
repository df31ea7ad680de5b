/*
 * Shows the sums of the newest draws in one large box. Each activation draws the static view with
 * its tags; a click hides the tags and starts a replay whose callback shows them again. Both ways
 * build their series from the same global arrays, which Form_Activate readies.
 */
#include "charts/frmbigt.h"

#include "charts/chart_data.h"
#include "charts/enlarged_views.h"
#include "desktop/ui_service.h"

namespace {
const QString kCaption = QStringLiteral(
    "历史总和图放大分析(横坐标表示开奖轮次,纵坐标表示和数的大小,绿线表示加权平均K线走势)"
    "（鼠标右键可以选择打印）");
// Both the box height and the base of the replayed line; it must equal kSumStyle.base so that line
// and tags meet. A sum of 27 lies at y 43.
constexpr double kChartTop = 70;
}  // namespace

frmBigt::frmBigt(QWidget* parent)
    : ChartWindow(QStringLiteral("frmBigt"), kCaption, 11880, 8505, parent),
      animator_(new ChartAnimator(this)) {
    Picture1_ = addBox(QStringLiteral("Picture1"), {120, 0, 11655, 8415}, {0, 0, 41, kChartTop});
    Picture1_->setToolTip(QStringLiteral("单击鼠标绘制动态走势线"));
    Picture1_->setCursor(trendCursor());
    Label14_ = Picture1_->addTagRow(QStringLiteral("Label14"), chart_colour::DarkBlue, 5.25);
}

void frmBigt::open(QWidget* parent) {
    frmBigt window(parent);
    ui().showModal(window);
}

void frmBigt::Form_Activate() {
    // A replay still running would otherwise go on over the static view drawn below.
    animator_->stop();
    unsetCursor();
    Picture1_->setUserScale({0, 0, 41, kChartTop});
    ensureParamArrays();
    const EnlargedView view = sumChartView(sumSeries(g.Params, g.DrawCount));
    Picture1_->setMarks(view.marks);
    Picture1_->showTags(Label14_, view.tags);
}

void frmBigt::Form_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    // Only the right button reaches the base handler; the others are used up by the replay.
    if (button == Qt::RightButton)
        ChartWindow::Form_MouseUp(button, globalPos);
    else
        animate();
}

void frmBigt::animate() {
    const DrawSeries sums = sumSeries(g.Params, g.DrawCount);
    ChartBox::setTagsVisible(Label14_, false);
    // The tags come back with the places the static view gives them.
    const TagRow tags = recentTags(sums, kSumStyle);
    animator_->start(Picture1_, traceAnimation(sums, kChartTop, 0),
                     [this, tags] { Picture1_->showTags(Label14_, tags); });
}

void frmBigt::done(int result) {
    // The callback captures this window, so the animator stops before closing.
    animator_->stop();
    ChartWindow::done(result);
}
