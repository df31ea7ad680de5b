/*
 * Shows one position's deviations in a chart box, either as a static chart or as an animated
 * replay. The constructor creates the box, its single tag row and the buttons from a table, and
 * Form_Load readies the parameter arrays; after that each click reads its series from the global
 * state and replaces the marks and tags. Both displays share the one tag row, which is hidden
 * before new tags are shown.
 */
#include "charts/frmbigg.h"

#include <QPushButton>

#include "charts/chart_data.h"
#include "charts/enlarged_views.h"
#include "desktop/ui_service.h"

namespace {
const QString kDeviationCaption =
    QStringLiteral("历史号理想标准差走势(绿线为加权平均K线走势)（鼠标右键可以选择打印）");
// Half the box height of 9, so a deviation of 0 runs along the middle. It must equal
// kDeviationStyle.base, or the replayed line and its tags would part.
constexpr double kDeviationBase = 4.5;

struct DeviationButton {
    const char* name;
    const char* caption;
    TwipsRect rect;
    void (FrmBigg::*handler)();
};
// The order of the entries is also the tab order. The captions become QStrings from plain char
// pointers, which Qt reads as UTF-8.
const DeviationButton kDeviationButtons[] = {
    {"Command1", "第一位标准差(&O)", {3600, 7440, 1695, 495}, &FrmBigg::Command1_Click},
    {"Command2", "第二位标准差(&T)", {5280, 7440, 1695, 495}, &FrmBigg::Command2_Click},
    {"Command3", "第三位标准差(&R)", {6960, 7440, 1695, 495}, &FrmBigg::Command3_Click},
    {"Command11", "一位标差动态走势", {3600, 7920, 1695, 495}, &FrmBigg::Command11_Click},
    {"Command12", "二位标差动态走势", {5280, 7920, 1695, 495}, &FrmBigg::Command12_Click},
    {"Command13", "三位标差动态走势", {6960, 7920, 1695, 495}, &FrmBigg::Command13_Click},
};
}  // namespace

FrmBigg::FrmBigg(QWidget* parent)
    : ChartWindow(QStringLiteral("FrmBigg"), kDeviationCaption, 11880, 8595, parent),
      animator_(new ChartAnimator(this)) {
    Picture1_ = addBox(QStringLiteral("Picture1"), {0, 0, 11655, 7335}, {0, 0, 41, 9});
    Label14_ = Picture1_->addTagRow(QStringLiteral("Label14"), chart_colour::DarkBlue, 5.25);
    QWidget* previous = nullptr;
    for (const DeviationButton& design : kDeviationButtons) {
        QPushButton* button = addButton(design.name, design.caption, design.rect);
        connect(button, &QPushButton::clicked, this, design.handler);
        // Links each button to the one before it, so the first has nothing to link to.
        if (previous) setTabOrder(previous, button);
        previous = button;
    }
    addLabel(QStringLiteral("Label1"), QStringLiteral("+20"), {11640, 0, 240, 255});
    addLabel(QStringLiteral("Label2"), QStringLiteral("-20"), {11640, 7200, 240, 255});
    Form_Load();
}

void FrmBigg::open(QWidget* parent) {
    FrmBigg window(parent);
    ui().showModal(window);
}

void FrmBigg::Form_Load() {
    ChartBox::setTagsVisible(Label14_, false);
    // The click handlers read g.Params without this call, so the arrays have to be ready before
    // the first click.
    ensureParamArrays();
}

// Draws nothing, so a chart that was already chosen is not replaced when the window becomes active
// again.
void FrmBigg::Form_Activate() { unsetCursor(); }

void FrmBigg::drawPosition(int position) {
    animator_->stop();
    const EnlargedView view = deviationChartView(deviationSeries(g.Params, g.DrawCount, position));
    ChartBox::setTagsVisible(Label14_, false);
    Picture1_->setMarks(view.marks);
    Picture1_->showTags(Label14_, view.tags);
}

void FrmBigg::animatePosition(int position) {
    const DrawSeries deviations = deviationSeries(g.Params, g.DrawCount, position);
    ChartBox::setTagsVisible(Label14_, false);
    const TagRow tags = recentTags(deviations, kDeviationStyle);
    // The tags are copied into the callback because it runs after this function's locals are gone.
    animator_->start(Picture1_, traceAnimation(deviations, kDeviationBase, 1),
                     [this, tags] { Picture1_->showTags(Label14_, tags); });
}

void FrmBigg::done(int result) {
    // Stopped first, since the callback works on this window's box and tag row.
    animator_->stop();
    ChartWindow::done(result);
}
