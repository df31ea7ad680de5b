#pragma once
// Printing a chart window: an image of its whole client area (boxes, tags, labels, buttons)
// scaled to fit one page of the printer the user picks. A printer that cannot start or a
// page that cannot be drawn is told with the chart windows' one message; cancelling the
// print dialog prints nothing and says nothing.
#include <QString>

class QWidget;

inline const QString kChartPrintFailed = QStringLiteral("抱歉！发生错误，图形不能打印！");

// True when a page was printed.
bool printChartWindow(QWidget& window);
