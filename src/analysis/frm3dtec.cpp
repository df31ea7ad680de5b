/*
 * Reads one history column and shows it as a line over a grid scaled to its largest value.
 * Form_Activate leads: it takes the column's maximum, DrawScale turns that into a scale for the
 * picture and the value labels, and Canshutj then reads the column again and hands over points and
 * issue labels. The order matters, because DrawScale empties the picture. TrendPicture keeps its
 * own copy of scale and values and paints from those alone, without going back to the database.
 */
#include "analysis/frm3dtec.h"

#include <QLabel>
#include <QPainter>

#include "analysis/view_params.h"
#include "common/numbers.h"
#include "common/state.h"
#include "desktop/designed_controls.h"
#include "desktop/ui_service.h"

namespace {
constexpr double kUnitsWide = kTrendWidth + 1;  // the last unit stays an empty margin
const QColor kLineColour(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

QRect twips(double left, double top, double width, double height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}
}  // namespace

// Starts with the scale for no maximum, so a paint that comes before the first setScale already
// has a top to divide by.
TrendPicture::TrendPicture(QWidget* parent) : QFrame(parent), scale_(trendScaleFor(std::nullopt)) {
    setObjectName(QStringLiteral("Picture1"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
}

void TrendPicture::setScale(const TrendScale& scale) {
    scale_ = scale;
    // update() only queues a repaint, so setScale followed directly by setValues is painted once,
    // with both in place.
    update();
}

void TrendPicture::setValues(std::vector<int> values) {
    values_ = std::move(values);
    update();
}

void TrendPicture::paintEvent(QPaintEvent* event) {
    // The base class draws the border with a painter of its own, so it must finish before ours
    // opens: a widget takes one active painter at a time.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRectF area = contentsRect();
    // A value above the scale top gets a negative y; the clip cuts it off at the border instead of
    // letting it run over the frame.
    painter.setClipRect(area);
    const double top = scale_.top;
    // Maps chart units to pixels inside the frame. With a top of 10, the value 4 is passed as y =
    // 6 and lands six tenths of the way down. The top must not be 0.
    auto at = [&](double x, double y) {
        return QPointF(area.left() + x * area.width() / kUnitsWide,
                       area.top() + y * area.height() / top);
    };
    painter.setPen(QPen(kGreen, 1));
    // Both horizontal loops advance by scale_.green, which must be positive for them to end; the
    // white lines differ just in where they start.
    for (int y = 0; y <= top; y += scale_.green) painter.drawLine(at(0, y), at(kTrendWidth, y));
    painter.setPen(QPen(kWhite, 1));
    for (int y = scale_.firstWhite; y <= top; y += scale_.green)
        painter.drawLine(at(0, y), at(kTrendWidth, y));
    for (int x = 5; x <= 235; x += 10) painter.drawLine(at(x, 0), at(x, top));
    // The green verticals come last, so they run unbroken across the white horizontals.
    painter.setPen(QPen(kGreen, 1));
    for (int x = 10; x <= 240; x += 10) painter.drawLine(at(x, 0), at(x, top));

    // Switched on only after the grid, whose straight lines are drawn without smoothing.
    painter.setRenderHint(QPainter::Antialiasing);
    // Each step joins a value to the one before it, so the first value gets no dot of its own and
    // a series of one draws nothing.
    for (size_t x = 1; x < values_.size(); ++x) {
        const QPointF from = at(x - 1, top - values_[x - 1]), to = at(x, top - values_[x]);
        painter.setPen(QPen(kLineColour, 1));
        painter.drawLine(from, to);
        // The round cap makes the three-pixel point a dot; the thin pen has to be set again for
        // the next segment.
        painter.setPen(QPen(kLineColour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(to);
    }
}

frm3Dtec::frm3Dtec(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm3Dtec"));
    setWindowTitle(QStringLiteral("参数走势"));
    // A little wider than designed so that three-digit value labels show whole.
    setFixedSize(twipsToPixels(12120), twipsToPixels(8595));
    Picture1_ = new TrendPicture(this);
    Picture1_->setGeometry(twips(0, 0, 11655, 8025));
    // All value labels start stacked on the axis's "0"; DrawScale later moves up and shows those
    // the scale needs.
    for (int i = 0; i < int(Label7_.size()); ++i) {
        QLabel* label = Label7_[i] = new QLabel(this);
        label->setObjectName(QStringLiteral("Label7(%1)").arg(i));
        label->setGeometry(twips(11640, 7920, 375, 255));
        label->setVisible(i == 0);
    }
    Label7_[0]->setText(QStringLiteral("0"));
    for (int i = 0; i < kTrendLabels; ++i) {
        QLabel* label = Label8_[i] = new FittingLabel(this);
        label->setObjectName(QStringLiteral("Label8(%1)").arg(i));
        // Wider than designed (615) so a seven-digit issue shows whole; the next starts 960 on,
        // the second only 720 after the first, which takes a smaller type when it must. The
        // row stands a little lower than designed, clear of the axis's "0".
        label->setGeometry(twips(i == 0 ? 0 : 960 * i - 240, 8100, i == 0 ? 720 : 900, 255));
    }
}

void frm3Dtec::open(QWidget* parent) {
    frm3Dtec window(parent);
    window.Form_Activate();
    ui().showModal(window);
}

TrendSeries frm3Dtec::seriesOf(const QString& name) const {
    if (!g.dbHistory) return {};
    try {
        // An unknown name yields no column and falls through to the empty series, so the query
        // runs only with a column that was found.
        if (const std::optional<QString> column = figColumn(*g.dbHistory, name))
            return readTrendSeries(*g.dbHistory, *column, g.DrawCount);
    } catch (const DbError&) {
        // Nothing to draw: the grid of the first scale stays.
    }
    return {};
}

void frm3Dtec::Form_Activate() {
    // An empty series counts as maximum 0. The value is narrowed to 16 bits, so it has to stay
    // within 32767.
    intMaxnum = static_cast<int16_t>(seriesOf(ParamColumnName).maximum.value_or(0));
    DrawScale();
    Canshutj(ParamColumnName);
}

void frm3Dtec::DrawScale() {
    const TrendScale scale = trendScaleFor(intMaxnum);
    intScaleTop = static_cast<int16_t>(scale.top);
    // The old points go before the new scale arrives, so they are not painted against a scale
    // chosen for other data.
    Picture1_->setValues({});
    Picture1_->setScale(scale);
    // Label 0 keeps its place and text. With a step of 5 and a spacing of 800, label 2 reads "10"
    // and stands at 7920 - 1600 = 6320 twips. Labels beyond scale.labels are hidden, not deleted,
    // as a later scale may need them.
    for (int i = 1; i < int(Label7_.size()); ++i) {
        QLabel* label = Label7_[i];
        label->setVisible(i <= scale.labels);
        if (i > scale.labels) continue;
        label->move(label->x(), twipsToPixels(7920 - scale.spacing * i));
        label->setText(QString::number(scale.step * i));
    }
}

// Leaves the scale alone: called by itself for another column, it draws on the grid of the last
// DrawScale.
void frm3Dtec::Canshutj(const QString& strXnum) {
    const TrendSeries series = seriesOf(strXnum);
    // Indexed without a check, so even an empty series must carry kTrendLabels labels.
    for (int i = 0; i < kTrendLabels; ++i) Label8_[i]->setText(series.issueLabels[i]);
    Picture1_->setValues(series.values);
}
