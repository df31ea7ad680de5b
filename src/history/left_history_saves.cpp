#include "history/left_history_saves.h"

#include <QDir>
#include <QFileInfo>

#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/replaced_copies.h"
#include "history/update_games.h"
#include "storage/left_saves.h"
#include "storage/program_folder.h"
#include "storage/scratch_folder.h"

namespace {

const QString kDownloadMark = QStringLiteral(".downloading-");

// Whether `name` is of the user's files of the replaced copies ("<user> 替换 …"), not of a user
// whose name goes on from the user's with " 替换 ".
bool isUsersReplacedCopyName(const QString& name, const QString& user) {
    const QString mark = QStringLiteral(" 替换 ");
    return name.startsWith(user + mark) && name.lastIndexOf(mark) == user.size() &&
           isReplacedCopyName(name);
}

// Whether `name` is of the user's backup copies a read makes ("<file> By <user>.TXT").
bool isUsersBackupCopyName(const QString& name, const QString& user) {
    const QString tail = backupCopyPath(QString(), user);
    return name.size() > tail.size() && name.endsWith(tail);
}

// The folders the sweep looks into for what reads left besides "数字历史号码": the one a whole
// read looks in first, and the folder of the file the last whole read took.
QStringList readFolders(const QString& user, const QString& swept) {
    QStringList folders{QFileInfo(programPath(k3dHistoryFolder)).absoluteFilePath()};
    if (const std::optional<ReadRecord> read = recordedWholeRead(user)) {
        const QString folder = QFileInfo(read->path).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    folders.removeAll(QFileInfo(swept).absoluteFilePath());
    return folders;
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
    // A read makes its backup copy beside the file it reads, and keeps an older backup or text
    // there. An append read looks in "数字历史号码" first.
    const auto readsOwn = [&](const QString& target) {
        return isUsersBackupCopyName(target, user) || kept(target);
    };
    const auto ownTarget = [&](const QString& target) {
        return texts.contains(target) || readsOwn(target) || isUsersReplacedCopyName(target, user);
    };
    // The games' texts the text download fetches are every user's.
    const QString folder = programPath(kDigitHistoryFolder);
    removeLeftSaves(folder, [&ownTarget](const QString& target) {
        return ownTarget(target) || isDownloadedTextName(target);
    });
    if (file.absolutePath() != QFileInfo(folder).absoluteFilePath())
        removeLeftSaves(file.absolutePath(), ownTarget);
    removeLeftSaves(replacedCopiesFolder(), ownTarget);
    // The filter database's copy is kept beside it; an update downloads beside them.
    const QString userFolder = QDir(programDir()).filePath(user);
    removeLeftSaves(userFolder, kept);
    removeLeftDownloads(userFolder);
    // Where whole reads read, wherever the player keeps the file; any other folder a read read
    // from is swept by the next read from it.
    for (const QString& read : readFolders(user, folder)) removeLeftSaves(read, readsOwn);
}

void removeLeftBackupCopySaves(const QString& folder, const QString& user) {
    removeLeftSaves(folder,
                    [&user](const QString& target) { return isUsersBackupCopyName(target, user); });
}

QString downloadScratchTemplate(const QString& userFolder, const QString& game) {
    return scratchTemplate(userFolder, game, kDownloadMark);
}

void removeLeftDownloads(const QString& userFolder) {
    removeLeftScratch(userFolder, scratchNames(QString(), kDownloadMark));
}
