/*
 * Keeps a pixmap as large as the frame's inside, paints the widget from it, and lets a short-lived
 * painter draw on it in user units. The user scale must be set before a painter is made, because
 * the transform is taken once, at its construction. A change of the inside's size drops the
 * drawing, so the owner has to draw again.
 */
#include "fortune/fortune_box.h"

#include <QPaintEvent>
#include <QResizeEvent>

FortuneBox::FortuneBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
}

void FortuneBox::setUserScale(const QRectF& user) { user_ = user; }

QColor FortuneBox::background() const { return palette().color(QPalette::Button); }

void FortuneBox::Cls() {
    fitStore();
    store_.fill(background());
    update();
}

QTransform FortuneBox::userToPixel() const {
    const QRect inside = contentsRect();
    QTransform transform;
    // A point meets the later call first: it is shifted to the origin, then scaled. With a user
    // rectangle of 0, 0, 360, 100 and an inside of 720 by 200 pixels, (90, 50) lands on (180,
    // 100).
    transform.scale(inside.width() / user_.width(), inside.height() / user_.height());
    transform.translate(-user_.left(), -user_.top());
    return transform;
}

// The store follows the inside's size; a new size starts from a clean background.
void FortuneBox::fitStore() {
    // At least one pixel each way, since a painter cannot begin on a null pixmap.
    const QSize inside = contentsRect().size().expandedTo(QSize(1, 1));
    if (store_.size() == inside) return;
    store_ = QPixmap(inside);
    store_.fill(background());
}

void FortuneBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    fitStore();
}

void FortuneBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(contentsRect().topLeft(), store_);
}

FortuneBoxPainter::FortuneBoxPainter(FortuneBox& box) : box_(box) {
    box.fitStore();
    painter_.begin(&box.store_);
    painter_.setTransform(box.userToPixel());
}

FortuneBoxPainter::~FortuneBoxPainter() {
    painter_.end();
    box_.update();
}

void FortuneBoxPainter::line(double x1, double y1, double x2, double y2, const QColor& color) {
    QPen pen(color, 1);
    pen.setCosmetic(true);  // one pixel wide whatever the scale
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}
