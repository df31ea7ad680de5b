#include "history/replaced_copies.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "history/history_text.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

QString replacedStem(const QString& user) { return user + QStringLiteral(" 替换 "); }

// "yyyyMMdd-HHmmss" and the number added within one second, as the names sort in time.
std::pair<QString, int> stampOf(const QString& name, const QString& user) {
    const QString stamp = name.mid(replacedStem(user).size()).chopped(4);  // ".TXT"
    const qsizetype dash = stamp.indexOf(QLatin1Char('-'), 9);
    if (dash < 0) return {stamp, 1};
    return {stamp.left(dash), stamp.mid(dash + 1).toInt()};
}

// The copies one change lets go (the history text and the filter copy of one state) come in turn.
constexpr qsizetype kNewestLookedAt = 2;

// Whether one of the user's newest files in the folder holds every draw of the copy, a copy of
// draws alone.
bool heldAmongReplaced(const DrawsCopy& copy, const QStringList& files) {
    if (copy.unreadable > 0 || copy.beyondLimit > 0 || copy.oversized) return false;
    for (auto file = files.crbegin();
         file != files.crend() && file - files.crbegin() < kNewestLookedAt; ++file) {
        if (QFileInfo(*file).size() > kMaxHistoryTextBytes) continue;
        const std::optional<QStringList> lines = readGbkLines(*file);
        if (lines && drawsNotAmong(copy.draws, parseWholeHistory(*lines).draws).empty())
            return true;
    }
    return false;
}

void removeOldest(const QString& user) {
    const QStringList files = replacedCopies(user);
    for (qsizetype n = 0; n + kReplacedCopiesKept < files.size(); ++n) removeFile(files[n]);
}

}  // namespace

QString replacedCopiesFolder() {
    return QDir(programPath(kDigitHistoryFolder)).filePath(QStringLiteral("已替换"));
}

QStringList replacedCopies(const QString& user) {
    QStringList names;
    for (const QString& name : QDir(replacedCopiesFolder()).entryList(QDir::Files))
        if (isStampedName(name, replacedStem(user))) names << name;
    std::ranges::sort(names, [&user](const QString& a, const QString& b) {
        return stampOf(a, user) < stampOf(b, user);
    });
    QStringList paths;
    for (const QString& name : names) paths << QDir(replacedCopiesFolder()).filePath(name);
    return paths;
}

void putAmongReplaced(const DrawsCopy& copy, const QString& user) {
    // A whole read's file is never moved nor overwritten: it stays, and its draws with it.
    if (copy.kind == DrawsCopy::Kind::ReadFile) return;
    if (heldAmongReplaced(copy, replacedCopies(user))) return;
    const QString folder = replacedCopiesFolder();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw DbError(QStringLiteral("未能建立文件夹 %1").arg(shownPath(folder)));
        syncFolderOf(folder);
    }
    const QString path = freeStampedPath(folder, replacedStem(user));
    std::vector<NewDraw> draws = copy.draws;  // a database copy's, past the limit too
    draws.insert(draws.end(), copy.beyond.begin(), copy.beyond.end());
    const QString failure = copy.kind == DrawsCopy::Kind::FilterCopy
                                ? saveFileFailure(path, historyTextBytes(draws))
                                : moveStepFailure(copy.path, path);
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("%1未能移到 %2：%3")
                          .arg(describeCopy(copy), shownPath(folder), failure));
    removeOldest(user);
}

void setAsideReplaced(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    if (verdict.absorbed && !verdict.heldWhole) putAmongReplaced(copy, user);
}

QString letCopyGo(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    if (!verdict.absorbed) return keepCopy(copy, verdict, user);
    setAsideReplaced(copy, verdict, user);
    return QString();
}
