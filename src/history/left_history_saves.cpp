#include "history/left_history_saves.h"

#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "storage/left_saves.h"
#include "storage/program_folder.h"

void removeLeftHistorySaves(const QString& user) {
    const QString text = historyTextName(user);
    const QString staged = QFileInfo(stagedHistoryTextPath(user)).fileName();
    removeLeftSaves(programPath(kDigitHistoryFolder), [&](const QString& target) {
        return target == text || target == staged || isStampedName(target, keptDrawsStem(user));
    });
}
