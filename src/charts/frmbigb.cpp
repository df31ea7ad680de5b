/*
 * Shows the digits of the three positions in one chart box that is shared by three displays: the
 * overview, a single-position chart and an animated replay. The constructor builds the box, the
 * tag rows and the buttons, then takes the sample means; each activation goes back to the
 * overview, and the buttons switch to the other two displays. Since all displays reuse the same
 * box and rows, each one stops the animator, hides all tags and sets the colours it needs before
 * showing its own.
 */
#include "charts/frmbigb.h"

#include <QPushButton>

#include "charts/chart_data.h"
#include "charts/enlarged_views.h"
#include "desktop/ui_service.h"

namespace {
const QString kLoadedCaption = QStringLiteral(
    "历史号码各位走势观察放大图(单独位观察时,黄线为理想均值,红线为样本均值,绿线为加权平均K线"
    "走势):（鼠标右键可以选择打印）");
const QString kOverviewCaption = QStringLiteral("历史号码各位走势观察放大图");
// Slot 0 is empty so that a position 1..3 indexes its caption directly.
const std::array<QString, 4> kPositionCaptions{
    QString(),
    QStringLiteral(
        "历史号码第一位走势观察放大图(黄线为理想均值,红线为样本均值,绿线为加权平均K线走势)"),
    QStringLiteral(
        "历史号码第二位走势观察放大图(黄线为理想均值,红线为样本均值,绿线为加权平均K线走势)"),
    QStringLiteral(
        "历史号码第三位走势观察放大图(黄线为理想均值,红线为样本均值,绿线为加权平均K线走势)")};
// Tag colours of Label1..Label7 in the overview.
const std::array<QRgb, 8> kRowColours{0,
                                      chart_colour::White,
                                      chart_colour::Blue,
                                      chart_colour::Cyan,
                                      chart_colour::Green,
                                      chart_colour::Yellow,
                                      chart_colour::Magenta,
                                      chart_colour::Red};
// Has to equal kDigitStyle.base: the replayed line is placed with this value, its tags with the
// style's. Digit 9 lies at y 0 and digit 0 at y 9.
constexpr double kBase = 9;

std::array<DrawSeries, 3> positionSeries() {
    return {digitSeries(g.DrawDigits, g.DrawCount, 1), digitSeries(g.DrawDigits, g.DrawCount, 2),
            digitSeries(g.DrawDigits, g.DrawCount, 3)};
}
}  // namespace

FrmBigb::FrmBigb(QWidget* parent)
    : ChartWindow(QStringLiteral("FrmBigb"), kLoadedCaption, 11880, 8595, parent),
      animator_(new ChartAnimator(this)) {
    // The box is 41 units wide for points at x 0..40, which leaves one unit at the right for the
    // newest tags.
    Picture1_ = addBox(QStringLiteral("Picture1"), {120, 0, 11700, 7260}, {0, 0, 41, kBase});
    // Rows are numbered from 1, so rows_[0] stays empty and the loops over the rows start at 1.
    for (int array = 1; array <= 7; ++array)
        rows_[array] =
            Picture1_->addTagRow(QStringLiteral("Label%1").arg(array), kRowColours[array]);
    connectButton("Command1", "第一位走势(&O)", {4440, 7440, 1695, 495}, &FrmBigb::Command1_Click);
    connectButton("Command2", "第二位走势(&T)", {6120, 7440, 1695, 495}, &FrmBigb::Command2_Click);
    connectButton("Command3", "第三位走势(&R)", {7800, 7440, 1695, 495}, &FrmBigb::Command3_Click);
    connectButton("Command11", "第一位动态走势", {4440, 7920, 1695, 495},
                  &FrmBigb::Command11_Click);
    connectButton("Command12", "第二位动态走势", {6120, 7920, 1695, 495},
                  &FrmBigb::Command12_Click);
    connectButton("Command13", "第三位动态走势", {7800, 7920, 1695, 495},
                  &FrmBigb::Command13_Click);
    Form_Load();
}

void FrmBigb::connectButton(const QString& name, const QString& caption, const TwipsRect& rect,
                            void (FrmBigb::*handler)()) {
    connect(addButton(name, caption, rect), &QPushButton::clicked, this, handler);
}

// The window is a local and ends with this call, so nothing may keep a pointer to it afterwards.
void FrmBigb::open(QWidget* parent) {
    FrmBigb window(parent);
    ui().showModal(window);
}

void FrmBigb::Form_Load() {
    ensureParamArrays();
    // The means are taken once per window, while drawPosition reads the digits anew at each click;
    // the red line therefore shows the history as it was at loading.
    SampleMean = sampleMeans(g.DrawDigits, g.DrawCount);
    IdealMean.fill(float(kIdealMean));
}

void FrmBigb::hideAllTags() {
    for (int array = 1; array <= 7; ++array) ChartBox::setTagsVisible(rows_[array], false);
}

void FrmBigb::Form_Activate() {
    animator_->stop();
    setWindowTitle(kOverviewCaption);
    ensureParamArrays();
    // The other displays turn a row blue, row 1 or the replayed position's row, so the overview's
    // own colours have to be put back.
    for (int array = 1; array <= 7; ++array)
        ChartBox::setTagColour(rows_[array], kRowColours[array]);
    hideAllTags();
    const DigitOverview view = digitOverview(positionSeries());
    Picture1_->setMarks(view.marks);
    for (int p = 1; p <= 3; ++p) Picture1_->showTags(rows_[p], view.rows[p - 1]);
}

void FrmBigb::drawPosition(int position) {
    animator_->stop();
    setWindowTitle(kPositionCaptions[position]);
    // The position must be 1..3: it indexes the captions, the digit columns and the means without
    // a check.
    const EnlargedView view =
        positionChartView(digitSeries(g.DrawDigits, g.DrawCount, position), SampleMean[position]);
    // The overview may have left three rows visible, and only row 1 is filled again below.
    hideAllTags();
    ChartBox::setTagColour(rows_[1], chart_colour::Blue);
    Picture1_->setMarks(view.marks);
    // Every single-position chart uses the first tag row, whatever the position.
    Picture1_->showTags(rows_[1], view.tags);
}

void FrmBigb::animatePosition(int position) {
    animator_->stop();
    const DrawSeries digits = digitSeries(g.DrawDigits, g.DrawCount, position);
    hideAllTags();
    // Unlike drawPosition, the replay uses the position's own row. The reference points into the
    // member array, so the callback can still use it after this function has returned.
    const TagLabels& row = rows_[position];
    ChartBox::setTagColour(row, chart_colour::Blue);
    // The position's own digits, placed as the overview places them: the row may hold
    // another position's tags from a single-position chart.
    const TagRow tags = recentTags(digits, kDigitStyle);
    setCursor(Qt::BusyCursor);
    // The tags are captured by value because the local is gone when the callback runs; the last
    // callback takes the busy cursor off again.
    animator_->start(
        Picture1_, traceAnimation(digits, kBase, 1),
        [this, &row, tags] { Picture1_->showTags(row, tags); }, [this] { unsetCursor(); });
}

void FrmBigb::done(int result) {
    // The animator's callbacks use this window's box and rows, so it is stopped before the window
    // closes.
    animator_->stop();
    ChartWindow::done(result);
}
