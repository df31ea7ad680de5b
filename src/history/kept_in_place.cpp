#include "history/kept_in_place.h"

#include <QFileInfo>

#include "history/draws_copies.h"
#include "history/replaced_copies.h"

namespace {

bool sameFolder(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Any user's kept name: the user's part is whatever stands before the last " 保留 ", which the
// stamp after it never holds.
bool isAnyUsersKeptName(const QString& name) {
    const QString mark = QStringLiteral(" 保留 ");
    const qsizetype at = name.lastIndexOf(mark);
    return at > 0 && isStampedName(name, name.left(at + mark.size()));
}

}  // namespace

bool isKeptInPlace(const QString& path) {
    const QFileInfo file(path);
    return isAnyUsersKeptName(file.fileName()) ||
           sameFolder(file.absolutePath(), replacedCopiesFolder());
}
