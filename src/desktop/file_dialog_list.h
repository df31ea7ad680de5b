#pragma once
// The list of Qt's file dialog in Chinese with nothing cut: every size in Chinese units, and
// columns as wide as their Chinese texts.
#include <QString>

class QApplication;

// Fits the list of every file dialog the application shows from now on.
void fitFileDialogLists(QApplication& app);

// A file's size in Chinese units, as the file dialog's list shows it: "130 字节",
// "52.00 千字节", "4.77 兆字节" (units of 1024).
QString chineseDataSize(qint64 bytes);
