/*
 * Builds the version text, splitting the build's dotted version into three numbers.
 */
#include "common/product.h"

#include <QStringList>

QString versionLine(int major, int minor, int revision) {
    return QStringLiteral("版本 %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString programVersionLine() {
    const QStringList parts = QStringLiteral(LOTTO3D_VERSION).split(QLatin1Char('.'));
    // Parts left out count as 0: "2.5" gives 2, 5, 0.
    auto part = [&](int i) { return i < parts.size() ? parts.at(i).toInt() : 0; };
    return versionLine(part(0), part(1), part(2));
}
