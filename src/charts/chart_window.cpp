#include "charts/chart_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "charts/chart_print.h"
#include "desktop/designed_controls.h"
#include "desktop/ui_service.h"

namespace {
const QString kPrintCaption = QStringLiteral("打印图形窗体(&P)");

// A space between two characters is where a narrow label breaks the line anyway, so it
// takes no line of its own ("1 位奇偶性" stacks as five characters, not six lines).
QString oneCharacterPerLine(const QString& text) {
    QStringList characters;
    for (const QChar c : text)
        if (!c.isSpace()) characters << QString(c);
    return characters.join(QLatin1Char('\n'));
}

}  // namespace

ChartWindow::ChartWindow(const QString& name, const QString& caption, int clientWidth,
                         int clientHeight, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));
    mnuPt_ = new QMenu(kPrintCaption, this);
    mnuPt_->setObjectName(QStringLiteral("mnuPt"));
    QAction* print = mnuPt_->addAction(kPrintCaption);
    print->setObjectName(QStringLiteral("mnuPrint"));
    connect(print, &QAction::triggered, this, &ChartWindow::mnuPrint_Click);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ChartWindow::focusMoved);
}

ChartBox* ChartWindow::addBox(const QString& name, const TwipsRect& rect, const QRectF& userScale) {
    auto* box = new ChartBox(name, userScale, this);
    box->setGeometry(rect.pixels());
    connect(box, &ChartBox::mouseUp, this, &ChartWindow::Form_MouseUp);
    return box;
}

ChartLabel* ChartWindow::addLabel(const QString& name, const QString& caption,
                                  const TwipsRect& rect, double points, bool vertical) {
    auto* label = new ChartLabel(vertical ? oneCharacterPerLine(caption) : caption, this);
    label->setObjectName(name);
    label->setGeometry(rect.pixels());
    if (points > 0) label->setFont(chartTitleFont(points));
    if (vertical) label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The designed label sizes were made for the designer's fonts; a caption that would be
    // cut off here is set smaller until it fits.
    label->setFont(
        fittingFont(label->font(), label->contentsRect(), int(label->alignment()), label->text()));
    return label;
}

QPushButton* ChartWindow::addButton(const QString& name, const QString& caption,
                                    const TwipsRect& rect) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(rect.pixels());
    button->setAutoDefault(false);
    return button;
}

void ChartWindow::Form_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) ui().popup(*mnuPt_, globalPos);
}

void ChartWindow::mnuPrint_Click() {
    // The print dialog and a failure message are ours: coming back from them is no return.
    printing_ = true;
    printChartWindow(*this);
    printing_ = false;
}

void ChartWindow::activateNow() {
    awayToOwnWindow_ = false;
    Form_Activate();
}

void ChartWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (awayToOwnWindow_) activateNow();
}

void ChartWindow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    Form_MouseUp(event->button(), event->globalPosition().toPoint());
}

void ChartWindow::focusMoved(QWindow* window) {
    if (!window || !isVisible()) return;
    if (window == windowHandle()) {
        if (awayToOwnWindow_) activateNow();
        return;
    }
    if (printing_ || window->type() == Qt::Popup || window->type() == Qt::ToolTip) return;
    awayToOwnWindow_ = true;
}
