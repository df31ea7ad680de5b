#include "history/keeping/kept_in_place.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "history/keeping/draws_copies.h"
#include "history/keeping/replaced_files.h"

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

// Another user's history text, or the dated name the rename question gives one: the user's part
// is whatever stands before the text's own part of the name.
bool isOtherUsersTextName(const QString& name, const QString& reader) {
    static const QRegularExpression form(
        QStringLiteral("^(.+?)(?: [0-9]{4}-[0-9]{2}-[0-9]{2}日前 3D号码 (?:[1-9][0-9]*)?| 3D号码)"
                       "\\.TXT$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(name);
    return match.hasMatch() && match.captured(1) != reader;
}

}  // namespace

bool isKeptInPlace(const QString& path, const QString& reader) {
    const QFileInfo file(path);
    return isAnyUsersKeptName(file.fileName()) || isOtherUsersTextName(file.fileName(), reader) ||
           isReplacedCopyName(file.fileName()) ||
           sameFolder(file.absolutePath(), replacedCopiesFolder());
}
