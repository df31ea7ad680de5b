#pragma once
// Qt's own texts in Chinese: standard buttons, the file, print and font dialogs.

// Installs Qt's zh_CN translation from Qt's translations folder on the running application,
// with the few texts of Qt's file dialog it lacks. False when it could not be read (Qt's
// texts then stay English). A second call changes nothing.
bool loadQtChineseTranslation();
