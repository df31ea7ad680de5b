#pragma once
#include <QString>

// The product's name, also the program's title.
inline const QString kProductName = QStringLiteral("Fendrel３Ｄ彩票助理");

// "版本 " + major + "." + minor + "." + revision.
QString versionLine(int major, int minor, int revision);
// The version line of this build.
QString programVersionLine();
