#include "history/keeping/taken_text.h"

#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/replaced_copies.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"
#include "storage/unheld_removal.h"
#include "storage/where_none_stands.h"

bool takeAside(const QString& path) {
    const QFileInfo text(path);
    if (text.isSymLink()) {
        removeFile(path);
        return false;
    }
    if (!text.isFile()) return false;
    const QString takenPath = takenPathOf(path);
    const PlacedWhereNoneStood taken = moveToTakenName(path);
    if (taken.failure.isEmpty()) return true;
    if (!taken.occupied)
        throw DbError(QStringLiteral("%1 未能移开：%2").arg(shownPath(path), taken.failure));
    // What stands there is no text the program could judge and let go: the player removes it.
    const QFileInfo obstacle(takenPath);
    throw DbError(
        QStringLiteral("%1 未能移开：%2 已被%3占用。请%4将 %2 移到别处或删除，然后再试。")
            .arg(shownPath(path), shownPath(takenPath),
                 obstacle.isDir() ? QStringLiteral("一个文件夹")
                                  : QStringLiteral("一个未能移走的文件"),
                 obstacle.isDir() ? QString() : QStringLiteral("关闭可能正在使用它的程序，")));
}

std::optional<TakenText> judgeTaken(const QString& path, const QString& user, Database& history,
                                    const std::function<std::vector<NewDraw>()>& historyDraws,
                                    bool takenNow) {
    const QString taken = takenPathOf(path);
    if (!isPlainFile(taken)) return std::nullopt;
    // A file that cannot be read, like one too large, is judged unread: it is kept as it is.
    const std::optional<QByteArray> bytes = historyTextFileBytes(taken);
    std::optional<DrawsCopy> copy = takenTextCopy(path, taken, bytes, user, &history);
    if (!copy) return std::nullopt;
    copy->foundTaken = !takenNow;
    const CopyVerdict verdict = judgeCopy(*copy, history, historyDraws);
    return TakenText{std::move(*copy), verdict, bytes};
}

bool letGoTaken(const TakenText& taken, const QString& user) {
    const QString& path = taken.copy.path;
    if (!taken.bytes) return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    const LetGo letGo = removeUnheldFile(path, *taken.bytes);
    if (letGo == LetGo::Removed) return true;
    if (letGo == LetGo::Changed) return false;
    // Held, or not to be removed here: it goes into the net.
    try {
        moveAmongReplaced(path, user, taken.bytes);
    } catch (const DbError&) {
        // It waits where it is, for the next change or opening to judge it again.
    }
    return true;
}
