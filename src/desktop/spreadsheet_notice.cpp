/*
 * Builds the notice's text, with a second line for the path unless it is empty.
 */
#include "desktop/spreadsheet_notice.h"

#include "storage/shown_name.h"

QString noSpreadsheetText(const QString& savedPath) {
    QString text = QStringLiteral("您的电脑没有安装Microsoft Excel表格软件，多参数列表无法显示");
    if (!savedPath.isEmpty()) text += QStringLiteral("\n列表已保存在：") + shownPath(savedPath);
    return text;
}
