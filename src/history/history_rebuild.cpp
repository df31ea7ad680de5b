#include "history/history_rebuild.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "common/state.h"
#include "history/draws_change.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "storage/damaged_database.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

QString shown(const QString& path) { return shownPath(path); }

bool isDigit(qint64 value) { return value >= 0 && value <= 9; }

// The filter database's copy: rows in draw order (idx where the copy still has it), each
// with its issue (fig0) and digits.
std::optional<DrawsCopy> filterCopy(Database& filnum) {
    if (!filnum.hasTable(QStringLiteral("fig"))) return std::nullopt;
    QStringList present;
    for (const QString& column : filnum.columns(QStringLiteral("fig"))) present << column.toLower();
    for (const char* digit : {"fig1", "fig2", "fig3"})
        if (!present.contains(QLatin1String(digit))) return std::nullopt;
    const bool hasIdx = present.contains(QStringLiteral("idx"));
    const bool hasIssue = present.contains(QStringLiteral("fig0"));
    Statement rows =
        filnum.prepare(QStringLiteral("SELECT %1, [fig1], [fig2], [fig3] FROM [fig] ORDER BY %2")
                           .arg(hasIssue ? QStringLiteral("[fig0]") : QStringLiteral("NULL"),
                                hasIdx ? QStringLiteral("[idx]") : QStringLiteral("rowid")));
    DrawsCopy copy;
    copy.kind = DrawsCopy::Kind::FilterCopy;
    copy.path = filnum.path();
    copy.change = drawsChangeNumber(filnum);
    copy.numbered = true;
    while (rows.next()) {
        const qint64 digits[3] = {rows.integer(1), rows.integer(2), rows.integer(3)};
        if (rows.isNull(1) || rows.isNull(2) || rows.isNull(3) || !isDigit(digits[0]) ||
            !isDigit(digits[1]) || !isDigit(digits[2])) {
            ++copy.unreadable;
            continue;
        }
        if (int(copy.draws.size()) >= kMaxDraws) {
            ++copy.beyondLimit;
            continue;
        }
        // The issue as stored, as the history and its text hold it (a draw without one has
        // its index there); one out of range stores the index again.
        const qint64 issue = rows.isNull(0) ? 0 : rows.integer(0);
        const bool inRange = issue > 0 && issue <= std::numeric_limits<int32_t>::max();
        copy.draws.push_back(
            {inRange ? int32_t(issue) : 0, {int(digits[0]), int(digits[1]), int(digits[2])}});
    }
    return copy;
}

// A text as a whole read takes it, with the change number `numberOf` knows for its lines.
template <typename NumberOf>
std::optional<DrawsCopy> textCopy(DrawsCopy::Kind kind, const QString& path, NumberOf numberOf) {
    if (!isPlainFile(path)) return std::nullopt;
    const std::optional<QStringList> lines = readGbkLines(path);
    if (!lines) return std::nullopt;
    const ParsedHistory parsed = parseWholeHistory(*lines);
    const std::optional<qint64> change = numberOf(*lines);
    return DrawsCopy{kind,
                     path,
                     change.value_or(0),
                     change.has_value(),
                     parsed.draws,
                     parsed.unreadable,
                     parsed.beyondLimit};
}

// A text of the user's, with the change number the settings recorded for it.
std::optional<DrawsCopy> userTextCopy(DrawsCopy::Kind kind, const QString& path,
                                      const QString& user) {
    return textCopy(kind, path,
                    [&user](const QStringList& lines) { return writtenTextChange(user, lines); });
}

// The file the last whole read took the draws from, while it holds the lines the read took:
// its draws are then the ones the read stored under its number.
std::optional<DrawsCopy> readFileCopy(const QString& user) {
    const std::optional<ReadRecord> read = recordedWholeRead(user);
    if (!read) return std::nullopt;
    std::optional<DrawsCopy> copy =
        textCopy(DrawsCopy::Kind::ReadFile, read->path,
                 [&read](const QStringList& lines) -> std::optional<qint64> {
                     if (!sameLines(read->digest, lines)) return std::nullopt;
                     return read->change;
                 });
    if (copy && !copy->numbered) return std::nullopt;
    return copy;
}

// The last whole read's record when it is newer than the source: the source being the newest
// copy found, its file was not found (gone, changed, or no plain file any more).
std::optional<ReadRecord> lostWholeRead(const QString& user,
                                        const std::optional<DrawsCopy>& source) {
    const std::optional<ReadRecord> read = recordedWholeRead(user);
    if (read && read->change > (source ? source->change : 0)) return read;
    return std::nullopt;
}

bool newer(const DrawsCopy& a, const DrawsCopy& b) {
    if (a.change != b.change) return a.change > b.change;
    return !a.draws.empty() && b.draws.empty();
}

QString describe(const DrawsCopy& copy) {
    switch (copy.kind) {
        case DrawsCopy::Kind::FilterCopy:
            return QStringLiteral("筛选数据库 %1 中的历史号码副本").arg(shown(copy.path));
        case DrawsCopy::Kind::StagedText:
            return QStringLiteral("上次保存时未及放置的历史号码文本 %1 ").arg(shown(copy.path));
        case DrawsCopy::Kind::ReadFile:
            return QStringLiteral("读取历史时读入的文本 %1 ").arg(shown(copy.path));
        case DrawsCopy::Kind::HistoryText:
            break;
    }
    return QStringLiteral("历史号码文本 %1 ").arg(shown(copy.path));
}

QString sourceText(const DrawsCopy& source, const QString& user) {
    QString told =
        source.draws.empty()
            ? QStringLiteral("%1中的历史号码是空的（历史号码曾被清空），历史号码现在也是空的。")
                  .arg(describe(source))
            : QStringLiteral("已从%1读回 %2 期历史号码。")
                  .arg(describe(source))
                  .arg(source.draws.size());
    if (source.kind == DrawsCopy::Kind::StagedText) {
        const QString text = userHistoryTextPath(user);
        const QString failure = moveFileFailure(source.path, text);
        told += failure.isEmpty()
                    ? QStringLiteral("这个文本已放到历史号码文本 %1 的位置。").arg(shown(text))
                    : QStringLiteral("这个文本未能放到历史号码文本 %1 的位置，留在原处：%2")
                          .arg(shown(text), failure);
    }
    if (source.unreadable > 0)
        told += QStringLiteral("其中有 %1 行不是历史号码，没有读入。").arg(source.unreadable);
    if (source.beyondLimit > 0) told += linesBeyondLimitText(source.beyondLimit);
    return told;
}

// What became of a copy older than the source.
QString olderText(const DrawsCopy& copy) {
    switch (copy.kind) {
        case DrawsCopy::Kind::StagedText: {
            const QString kept = backupName(copy.path);
            const QString failure = moveFileFailure(copy.path, kept);
            return failure.isEmpty()
                       ? QStringLiteral("较早的未放置历史号码文本已另存为 %1。").arg(shown(kept))
                       : QStringLiteral("较早的未放置历史号码文本 %1 未能另存：%2")
                             .arg(shown(copy.path), failure);
        }
        case DrawsCopy::Kind::HistoryText:
            if (!copy.numbered)
                return QStringLiteral(
                           "历史号码文本 %1 中有 %2 期历史号码，不知道它是何时保存的，保持原样；"
                           "如果它比读回的历史号码新，请用“读取历史”整体读入它。")
                    .arg(shown(copy.path))
                    .arg(copy.draws.size());
            return QStringLiteral("历史号码文本 %1 中是较早的 %2 期历史号码，保持原样。")
                .arg(shown(copy.path))
                .arg(copy.draws.size());
        case DrawsCopy::Kind::FilterCopy:
            break;  // it follows the rebuilt history
        case DrawsCopy::Kind::ReadFile:
            break;  // a file the user read once; the draws changed since are in the source
    }
    return QString();
}

// What was told, and then the file of a newer whole read that could not be read back: the user
// may still have it elsewhere.
QString withLostRead(const QString& told, const HistoryRebuild& rebuild) {
    if (!rebuild.lostRead) return told;
    return told + QLatin1Char('\n') +
           QStringLiteral(
               "较新的历史号码曾于读取历史时从 %1 读入，这个文本已不在或已改动，未能读回；"
               "如仍保存着，请用“读取历史”再次读入。")
               .arg(shown(rebuild.lostRead->path));
}

}  // namespace

HistoryRebuild planHistoryRebuild(Database* filnum, const QString& user) {
    const std::optional<DrawsCopy> text =
        userTextCopy(DrawsCopy::Kind::HistoryText, userHistoryTextPath(user), user);
    std::optional<DrawsCopy> staged =
        userTextCopy(DrawsCopy::Kind::StagedText, stagedHistoryTextPath(user), user);
    if (staged && !staged->numbered && text) staged->change = text->change;
    std::vector<DrawsCopy> found;  // in the order that wins between equals
    if (staged) found.push_back(*staged);
    // Between equals the read file comes before the filter copy, which then followed that very
    // read: its digest shows it holds the lines the read stored, where the filter copy is known
    // only by its number. After the staged text, which as the source also takes the text's place.
    if (std::optional<DrawsCopy> read = readFileCopy(user)) found.push_back(*read);
    if (filnum)
        if (std::optional<DrawsCopy> copy = filterCopy(*filnum)) found.push_back(*copy);
    if (text) found.push_back(*text);

    // An empty copy without a number (a template's) tells nothing of the user's draws.
    std::erase_if(found,
                  [](const DrawsCopy& copy) { return copy.change == 0 && copy.draws.empty(); });
    HistoryRebuild rebuild;
    qint64 highest = highestRecordedChange(user);
    for (const DrawsCopy& copy : found) {
        highest = std::max(highest, copy.change);
        if (!rebuild.source || newer(copy, *rebuild.source)) rebuild.source = copy;
    }
    rebuild.change = highest + 1;
    for (const DrawsCopy& copy : found)
        if (copy.kind != rebuild.source->kind) rebuild.older.push_back(copy);
    rebuild.lostRead = lostWholeRead(user, rebuild.source);
    return rebuild;
}

bool historyWasLost(const HistoryRebuild& rebuild, Database* filnum) {
    const auto holdsDraws = [](const DrawsCopy& copy) {
        // A history text the settings hold no record of may be anyone's: no sign of a loss.
        return !copy.draws.empty() && (copy.kind != DrawsCopy::Kind::HistoryText || copy.numbered);
    };
    std::vector<DrawsCopy> copies = rebuild.older;
    if (rebuild.source) copies.push_back(*rebuild.source);
    const bool copyHoldsDraws = std::ranges::any_of(copies, [](const DrawsCopy& copy) {
        return copy.kind == DrawsCopy::Kind::FilterCopy && !copy.draws.empty();
    });
    // The texts live outside the user's folder and outlast it: they tell of a lost history
    // only where the folder's filter database has followed one (it carries a number), not
    // for a folder made anew or a new user of a deleted user's name.
    const bool folderHeldAHistory = filnum && drawsChangeNumber(*filnum) > 0;
    return (copyHoldsDraws || folderHeldAHistory) && std::ranges::any_of(copies, holdsDraws);
}

qint64 numberAboveSurvivingCopies(Database* filnum, const QString& user) {
    const qint64 copy = filnum ? drawsChangeNumber(*filnum) : 0;
    return std::max(copy, highestRecordedChange(user)) + 1;
}

void fillRebuiltHistory(const QString& path, const HistoryRebuild& rebuild) {
    const std::vector<NewDraw> none;
    AppendResult result;
    {
        const DbPtr history = Database::open(path);
        history->syncEveryCommit();
        // The draws and their number in one commit: the file never holds one without the other.
        result = AppendDraws(*history, nullptr, rebuild.source ? rebuild.source->draws : none,
                             AppendMode::ReplaceHistory,
                             [&] { setDrawsChangeNumber(*history, rebuild.change); });
        if (result.ok()) history->checkpoint();
    }
    if (!result.ok()) throw DbError(result.error);
}

QString settleRebuiltHistory(const HistoryRebuild& rebuild, const QString& user) {
    if (!rebuild.source)
        return withLostRead(
            QStringLiteral("没有找到可读回的历史号码（筛选数据库中的历史号码副本和历史号码文本 %1 "
                           "都没有），历史号码现在是空的，请用“读取历史”重新读入您的历史号码。")
                .arg(shown(userHistoryTextPath(user))),
            rebuild);
    QStringList told{sourceText(*rebuild.source, user)};
    const bool textReplaced = rebuild.source->kind == DrawsCopy::Kind::StagedText;
    for (const DrawsCopy& copy : rebuild.older) {
        const bool sameDraws = copy.draws == rebuild.source->draws;
        if (copy.kind == DrawsCopy::Kind::HistoryText && (textReplaced || sameDraws)) continue;
        if (const QString line = olderText(copy); !line.isEmpty()) told << line;
    }
    return withLostRead(told.join(QLatin1Char('\n')), rebuild);
}
