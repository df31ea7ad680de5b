#include "app/main_window/frmmain_bars.h"

#include <qdrawutil.h>

#include <QPainter>

#include "selection/pick_state.h"

namespace {
constexpr int kBorder = 1;
}

DigitBar::DigitBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    store_ = QPixmap(QSize(1, 1));
    store_.fill(background());
}

QColor DigitBar::background() const { return palette().color(QPalette::Button); }

QRect DigitBar::innerRect() const { return rect().adjusted(kBorder, kBorder, -kBorder, -kBorder); }

// A hidden widget gets no resize event, so the store follows the size whenever it is used.
void DigitBar::fitStore() {
    const QSize inner = innerRect().size().expandedTo(QSize(1, 1));
    if (inner == store_.size()) return;
    // Keep what was drawn, stretched to the new size, until the next redraw.
    store_ = store_.scaled(inner, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void DigitBar::clearBox() {
    fitStore();
    store_.fill(background());
    update();
}

void DigitBar::drawBar(const QColor& colour, double percent, double workScaleY) {
    clearBox();
    const BarSpan span = barSpan(percent, workScaleY);
    if (span.scaleHeight <= 0 || store_.isNull()) return;
    QPainter painter(&store_);
    // User units to pixels of the inner area; what lies outside the box is clipped.
    painter.scale(store_.width() / kBarScaleWidth, store_.height() / span.scaleHeight);
    painter.setClipRect(QRectF(0, 0, kBarScaleWidth, span.scaleHeight));
    painter.fillRect(QRectF(0, span.top, kBarScaleWidth, span.bottom - span.top), colour);
}

void DigitBar::paintEvent(QPaintEvent*) {
    fitStore();
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, kBorder);
    painter.drawPixmap(innerRect().topLeft(), store_);
}
