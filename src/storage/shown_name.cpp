#include "storage/shown_name.h"

#include <QDir>

QString shownPath(const QString& path) { return shownName(QDir::toNativeSeparators(path)); }

// Marks inside the name would end it early; what the user sees is the same without them.
QString shownName(const QString& name) { return kNameStart + withoutNameMarks(name) + kNameEnd; }

QString withoutNameMarks(const QString& text) {
    QString plain = text;
    plain.remove(kNameStart);
    plain.remove(kNameEnd);
    return plain;
}
