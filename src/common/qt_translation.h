#pragma once
// Qt's own widgets in Chinese, whatever the system's language: their texts (standard buttons,
// the file, print and font dialogs) and what they format (sizes, dates and type names, as the
// file dialog's list shows them). The whole program speaks Chinese.
#include <QApplication>
#include <memory>

// The application, with Chinese (China) as the system locale Qt formats with, Qt's Chinese
// translation installed and the file dialog's columns as wide as their Chinese texts. The
// environment and the C library's locale stay the user's, so programs started from here
// keep the user's language. A translation that cannot be read is said on the terminal.
std::unique_ptr<QApplication> createChineseApplication(int& argc, char** argv);

// A file's size in Chinese units, as the file dialog's list shows it: "130 字节",
// "52.00 千字节", "4.77 兆字节" (units of 1024).
QString chineseDataSize(qint64 bytes);

// Installs Qt's zh_CN translation from Qt's translations folder on the running application,
// with the few texts of Qt's file dialog it lacks. False when it could not be read (Qt's
// texts then stay English). A second call changes nothing.
bool loadQtChineseTranslation();
