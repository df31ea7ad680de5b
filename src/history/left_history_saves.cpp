#include "history/left_history_saves.h"

#include <QDir>
#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "storage/left_saves.h"
#include "storage/program_folder.h"

void removeLeftHistorySaves(const QString& user) {
    // The text's name, and the file a link there leads to with the staged text and kept files
    // beside it, in its own folder.
    const QString name = historyTextName(user);
    const QFileInfo file(userHistoryTextFile(user));
    const QStringList texts{name, stagedTextPathOf(name), file.fileName(),
                            stagedTextPathOf(file.fileName())};
    const auto kept = [&user](const QString& target) {
        return isStampedName(target, keptDrawsStem(user));
    };
    const auto ownTarget = [&](const QString& target) {
        return texts.contains(target) || kept(target);
    };
    const QString folder = programPath(kDigitHistoryFolder);
    removeLeftSaves(folder, ownTarget);
    if (file.absolutePath() != QFileInfo(folder).absoluteFilePath())
        removeLeftSaves(file.absolutePath(), ownTarget);
    // The filter database's copy is kept beside it.
    removeLeftSaves(QDir(programDir()).filePath(user), kept);
}
