#include "history/keeping/taken_text.h"

#include <QFileInfo>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

QString takenPathOf(const QString& path) { return path + QStringLiteral(".taken"); }

bool takeAside(const QString& path) {
    const QFileInfo text(path);
    if (text.isSymLink()) {
        removeFile(path);
        return false;
    }
    if (!text.isFile()) return false;
    const PlacedWhereNoneStood taken = placeWhereNoneStands(path, takenPathOf(path));
    if (taken.failure.isEmpty()) return true;
    throw DbError(QStringLiteral("%1 未能移开：%2").arg(shownPath(path), taken.failure));
}

std::optional<TakenText> judgeTaken(const QString& path, const QString& user, Database& history,
                                    const std::function<std::vector<NewDraw>()>& historyDraws) {
    const QString taken = takenPathOf(path);
    if (!isPlainFile(taken)) return std::nullopt;
    // A file that cannot be read, like one too large, is judged unread: it is kept as it is.
    const std::optional<QByteArray> bytes = historyTextFileBytes(taken);
    std::optional<DrawsCopy> copy = takenTextCopy(path, taken, bytes, user, &history);
    if (!copy) return std::nullopt;
    const CopyVerdict verdict = judgeCopy(*copy, history, historyDraws);
    return TakenText{std::move(*copy), verdict, bytes};
}

bool letGoTaken(const TakenText& taken) {
    const QString& path = taken.copy.path;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
    if (!taken.bytes || !fileHolds(path, *taken.bytes)) return false;
    // A removal refused is tried once more; refused twice, it waits for the next change or
    // opening, which judges it again.
    if (!removeFile(path)) removeFile(path);
    return true;
}

bool putBackTaken(const QString& path) {
    const QString taken = takenPathOf(path);
    if (!QFileInfo::exists(taken)) return true;
    return placeWhereNoneStands(taken, path, true).failure.isEmpty();
}
