/*
 * Grabs a chart window as a picture and prints it on one page; a failed print shows the message,
 * whereas a cancelled dialog only returns false.
 */
#include "charts/chart_print.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include "desktop/ui_service.h"

namespace {
bool printImage(QPrinter& printer, const QPixmap& image) {
    if (!printer.isValid()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    // An 800 x 600 image on a 3000 x 2000 page becomes 2667 x 2000; the painter's window then
    // counts in image pixels, so the picture is drawn at (0, 0) in its own size.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    return painter.end();
}
}  // namespace

bool printChartWindow(QWidget& window) {
    // The picture is taken before the dialog covers anything.
    const QPixmap image = window.grab();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!ui().choosePrinter(printer)) return false;
    if (printImage(printer, image)) return true;
    ui().message(kChartPrintFailed, QString(), MsgIcon::None, MsgButtons::Ok);
    return false;
}
