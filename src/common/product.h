#pragma once
#include <QString>

// The product's name, also the program's title.
inline const QString kProductName = QStringLiteral("Fendrel３Ｄ彩票助理");
