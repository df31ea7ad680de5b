#pragma once
// Qt's own texts (standard buttons, the file, print and font dialogs) in Chinese, whatever
// the system's language: the whole program speaks Chinese.

// Installs Qt's zh_CN translation from Qt's translations folder on the running application.
// False when it could not be read (Qt's texts then stay English). A second call changes
// nothing.
bool loadQtChineseTranslation();
