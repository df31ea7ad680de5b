/*
 * Draws a blue bar whose length is held in fixed units and scaled to pixels when painted. Dialog
 * owns the box as its child. showNow belongs before the first drawBar, so that the window is on
 * screen when the repaints come.
 */
#include "workbench/progress_dialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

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
    // After scaling, a length of 65 out of 130 units fills half the box at any pixel size.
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

void Dialog::showNow() {
    show();
    QElapsedTimer waited;
    waited.start();
    // Exposure is reported through events, so they must be processed while waiting. The 500 ms
    // limit keeps a window that is never exposed from holding up the build.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // Paint the empty box now, while the window is known to be on screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
