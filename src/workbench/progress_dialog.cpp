#include "workbench/progress_dialog.h"

#include <QPainter>

#include "common/numbers.h"

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void ProgressBox::drawBar(int length) {
    length_ = length;
    // The build runs without returning to the event loop: paint now, not later.
    repaint();
}

void ProgressBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(double(width()) / kUnitsWide, double(height()) / kBarHeight);
    painter.fillRect(QRectF(0, 0, length_, kBarHeight), QColor(0, 0, 255));
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("组合排列进度栏"));
    setFixedSize(twipsToPixels(4500), twipsToPixels(900));
    Picture1 = new ProgressBox(this);
    Picture1->setGeometry(twipsToPixels(120), twipsToPixels(240), twipsToPixels(4260),
                          twipsToPixels(300));
}
