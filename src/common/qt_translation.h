#pragma once
// Qt's own texts (standard buttons, the file, print and font dialogs) in Chinese, whatever
// the system's language: the whole program speaks Chinese.
#include <QString>

// Installs Qt's zh_CN translation from `folder` (Qt's translations folder when empty) on the
// running application. False when the translation could not be read; Qt's texts then stay
// English. Once is enough; a second call changes nothing.
bool loadQtChineseTranslation(const QString& folder = QString());
