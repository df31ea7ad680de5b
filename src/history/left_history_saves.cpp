#include "history/left_history_saves.h"

#include <QDir>
#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/replaced_copies.h"
#include "storage/left_saves.h"
#include "storage/program_folder.h"

namespace {

// Whether `name` is of the user's files of the replaced copies ("<user> 替换 …"), not of a user
// whose name goes on from the user's with " 替换 ".
bool isUsersReplacedCopyName(const QString& name, const QString& user) {
    const QString mark = QStringLiteral(" 替换 ");
    return name.startsWith(user + mark) && name.lastIndexOf(mark) == user.size() &&
           isReplacedCopyName(name);
}

}  // namespace

void removeLeftHistorySaves(const QString& user) {
    // The text's name, and the file a link there leads to with the staged text and kept files
    // beside it, in its own folder; and the files of the replaced copies, in their folder or,
    // where they could not cross to it, beside that file.
    const QString name = historyTextName(user);
    const QFileInfo file(userHistoryTextFile(user));
    const QStringList texts{name, stagedTextPathOf(name), file.fileName(),
                            stagedTextPathOf(file.fileName())};
    const auto kept = [&user](const QString& target) {
        return isStampedName(target, keptDrawsStem(user));
    };
    const auto ownTarget = [&](const QString& target) {
        return texts.contains(target) || kept(target) || isUsersReplacedCopyName(target, user);
    };
    const QString folder = programPath(kDigitHistoryFolder);
    removeLeftSaves(folder, ownTarget);
    if (file.absolutePath() != QFileInfo(folder).absoluteFilePath())
        removeLeftSaves(file.absolutePath(), ownTarget);
    removeLeftSaves(replacedCopiesFolder(), ownTarget);
    // The filter database's copy is kept beside it.
    removeLeftSaves(QDir(programDir()).filePath(user), kept);
}
