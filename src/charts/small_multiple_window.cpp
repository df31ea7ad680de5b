#include "charts/small_multiple_window.h"

#include "charts/chart_data.h"
#include "charts/frmbigt.h"
#include "common/ui_service.h"

namespace {
const QString kSumBoxTip = QStringLiteral("单击鼠标左键显示放大坐标图");
}

SmallMultipleWindow::SmallMultipleWindow(const SmallMultipleSpec& spec, QWidget* parent)
    : ChartWindow(spec.name, spec.caption, spec.clientWidth, spec.clientHeight, parent),
      spec_(spec) {
    for (size_t i = 0; i < spec.boxes.size(); ++i) addBoxWithLabels(spec.boxes[i], int(i));
}

void SmallMultipleWindow::addBoxWithLabels(const ChartBoxSpec& spec, int index) {
    ChartBox* box = addBox(spec.name, spec.rect, QRectF(0, 0, 100, spec.userHeight()));
    boxes_.push_back(box);
    if (spec.opensSumChart) {
        box->setToolTip(kSumBoxTip);
        box->setCursor(trendCursor());
        connect(box, &ChartBox::clicked, this, &SmallMultipleWindow::Picture1_Click);
    }
    // Title arrays are indexed like their boxes; single titles and value labels are plain.
    const QString titleName =
        spec_.titleArray.isEmpty()
            ? QStringLiteral("Title%1").arg(index + 1)
            : QStringLiteral("%1(%2)").arg(spec_.titleArray, spec.name.section('(', 1).chopped(1));
    addLabel(titleName, spec.title.caption, spec.title.rect, spec.title.pointSize, true);
    for (size_t k = 0; k < spec.labels.size(); ++k) {
        const ChartText& text = spec.labels[k];
        addLabel(QStringLiteral("Value%1_%2").arg(index + 1).arg(k), text.caption, text.rect,
                 text.pointSize);
    }
}

void SmallMultipleWindow::open(const SmallMultipleSpec& spec, QWidget* parent) {
    SmallMultipleWindow window(spec, parent);
    ui().showModal(window);
}

ChartBox* SmallMultipleWindow::box(const QString& name) const {
    for (ChartBox* box : boxes_)
        if (box->objectName() == name) return box;
    return nullptr;
}

void SmallMultipleWindow::Form_Activate() {
    ensureParamArrays();
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setMarks(boxMarks(spec_.boxes[i], g.Params, g.DrawCount));
}

void SmallMultipleWindow::Picture1_Click() {
    frmBigt::open(this);
    activateNow();
}
