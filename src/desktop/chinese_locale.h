#pragma once
// Qt's own widgets in Chinese, whatever the system's language: their texts (standard buttons,
// the file, print and font dialogs) and what they format (sizes, dates and type names, as the
// file dialog's list shows them). The whole program speaks Chinese.
#include <QApplication>
#include <memory>

// The application, with Chinese (China) as the system locale Qt formats with, Qt's Chinese
// translation installed and the file dialog's list in Chinese with nothing cut. The
// environment and the C library's locale stay the user's, so programs started from here
// keep the user's language. A translation that cannot be read is said on the terminal.
std::unique_ptr<QApplication> createChineseApplication(int& argc, char** argv);
