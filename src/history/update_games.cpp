/*
 * Holds the fixed game names, builds a text's path from one, and tests a file name in reverse by
 * stripping the suffix and looking up the rest.
 */
#include "history/update_games.h"

#include <QDir>

#include "storage/program_folder.h"

namespace {
const QString kTextSuffix = QStringLiteral(".Txt");
}  // namespace

const QStringList& updateGames() {
    static const QStringList games{QStringLiteral("安徽体育10选3"),
                                   QStringLiteral("体育全国联网排列3"),
                                   QStringLiteral("中国福利彩票3D")};
    return games;
}

bool isUpdateGame(const QString& game) { return updateGames().contains(game); }

QString downloadedTextPath(const QString& game) {
    return QDir(programPath(kDigitHistoryFolder)).filePath(game + kTextSuffix);
}

bool isDownloadedTextName(const QString& name) {
    // Both comparisons heed case: a name ending in ".TXT" is refused.
    return name.endsWith(kTextSuffix) && isUpdateGame(name.chopped(kTextSuffix.size()));
}
