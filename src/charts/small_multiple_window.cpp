/*
 * Builds a window of stacked chart boxes from a design and fills them from the global draw arrays.
 * The constructor adds each box with its title and value labels; every activation then computes
 * the marks anew. A box flagged in the design also opens the enlarged sum chart when clicked.
 */
#include "charts/small_multiple_window.h"

#include "charts/chart_data.h"
#include "charts/frmbigt.h"
#include "desktop/ui_service.h"

namespace {
const QString kSumBoxTip = QStringLiteral("单击鼠标左键显示放大坐标图");
}

SmallMultipleWindow::SmallMultipleWindow(const SmallMultipleDesign& design, QWidget* parent)
    : ChartWindow(design.name, design.caption, design.clientWidth, design.clientHeight, parent),
      design_(design) {
    // Adds the boxes in design order; Form_Activate relies on boxes_[i] belonging to
    // design_.boxes[i].
    for (size_t i = 0; i < design.boxes.size(); ++i) addBoxWithLabels(design.boxes[i], int(i));
}

void SmallMultipleWindow::addBoxWithLabels(const ChartBoxDesign& design, int index) {
    ChartBox* box = addBox(design.name, design.rect, QRectF(0, 0, 100, design.userHeight()));
    boxes_.push_back(box);
    if (design.opensSumChart) {
        box->setToolTip(kSumBoxTip);
        box->setCursor(trendCursor());
        connect(box, &ChartBox::clicked, this, &SmallMultipleWindow::Picture1_Click);
    }
    // Title arrays are indexed like their boxes; single titles and value labels are plain.
    const QString titleName = design_.titleArray.isEmpty()
                                  ? QStringLiteral("Title%1").arg(index + 1)
                                  : QStringLiteral("%1(%2)").arg(
                                        design_.titleArray, design.name.section('(', 1).chopped(1));
    addLabel(titleName, design.title.caption, design.title.rect, design.title.pointSize, true);
    for (size_t k = 0; k < design.labels.size(); ++k) {
        const ChartText& text = design.labels[k];
        addLabel(QStringLiteral("Value%1_%2").arg(index + 1).arg(k), text.caption, text.rect,
                 text.pointSize);
    }
}

void SmallMultipleWindow::open(const SmallMultipleDesign& design, QWidget* parent) {
    SmallMultipleWindow window(design, parent);
    ui().showModal(window);
}

ChartBox* SmallMultipleWindow::box(const QString& name) const {
    for (ChartBox* box : boxes_)
        if (box->objectName() == name) return box;
    // An unknown name gives null, so callers must check.
    return nullptr;
}

void SmallMultipleWindow::Form_Activate() {
    ensureParamArrays();
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setMarks(boxMarks(design_.boxes[i], g.Params, g.DrawCount));
}

void SmallMultipleWindow::Picture1_Click() {
    frmBigt::open(this);
    // The enlarged window is gone once open returns, and this window is then activated again by
    // hand.
    activateNow();
}
