#include "history/left_history_saves.h"

#include <QDir>
#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "storage/left_saves.h"
#include "storage/program_folder.h"

void removeLeftHistorySaves(const QString& user) {
    const QString text = historyTextName(user);
    const QString staged = QFileInfo(stagedHistoryTextPath(user)).fileName();
    const auto kept = [&user](const QString& target) {
        return isStampedName(target, keptDrawsStem(user));
    };
    removeLeftSaves(programPath(kDigitHistoryFolder), [&](const QString& target) {
        return target == text || target == staged || kept(target);
    });
    // The filter database's copy is kept beside it.
    removeLeftSaves(QDir(programDir()).filePath(user), kept);
}
