#pragma once
// What the parameter list's copy and the workbench's export say when no spreadsheet
// program opened their workbook.
#include <QString>

// "No spreadsheet program": the workbook could not be shown. With the path of a workbook
// that was saved, the text also says where it lies, so the user can open it by hand.
QString noSpreadsheetText(const QString& savedPath = QString());
