#include "history/history_rebuild.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <tuple>

#include "common/state.h"
#include "history/append_draws.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/replaced_copies.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"

namespace {

const QString kNoticeTable = QStringLiteral("RebuildNotice");

// The last whole read's record when it is newer than the source and its file was not found
// (gone, changed, or no plain file any more). A read not known to have committed is no sign
// that newer draws existed.
std::optional<ReadRecord> lostWholeRead(const QString& user, const HistoryRebuild& rebuild,
                                        Database* filnum) {
    const std::optional<ReadRecord> read = recordedWholeRead(user, filnum);
    if (!read || !read->committed || read->change <= (rebuild.source ? rebuild.source->change : 0))
        return std::nullopt;
    const auto isRead = [](const DrawsCopy& copy) {
        return copy.kind == DrawsCopy::Kind::ReadFile;
    };
    if ((rebuild.source && isRead(*rebuild.source)) || std::ranges::any_of(rebuild.older, isRead))
        return std::nullopt;
    return read;
}

// The order of copies, highest newest: a read not known to have committed below all others,
// then by number, an edited text before the others of its number, one with draws before one
// without.
auto rank(const DrawsCopy& copy) {
    return std::tuple(!copy.pending, copy.change, copy.edited, !copy.draws.empty());
}

// The staged text that was the source takes the history text's place through the steps a change
// takes (placeStagedText): the text standing there is taken aside first, judged by what it holds
// then, and kept or let go; the staged text goes only where none stands. What keeping told goes
// to `told`; what became of the staged text is returned.
QString placeStagedSource(Database& history, const QString& user, const HistoryDraws& draws,
                          QStringList& told) {
    const QString text = userHistoryTextPath(user);
    QString failure;
    try {
        failure = placeStagedText(history, user, draws, told);
    } catch (const DbError& error) {
        failure = error.message();
    }
    return failure.isEmpty()
               ? QStringLiteral("这个文本已放到历史号码文本 %1 的位置。").arg(shownPath(text))
               : QStringLiteral("这个文本未能放到历史号码文本 %1 的位置，留在原处：%2")
                     .arg(shownPath(text), failure);
}

// A text the history was filled from whole is, from now on, the history's own state under its
// number: a later change that removes a draw does not find it holding draws the history lacks.
// A text with lines that were no draws stays unrecorded, so the next change keeps it.
void recordSourceText(const HistoryRebuild& rebuild, const QString& user) {
    if (!rebuild.source || rebuild.source->kind == DrawsCopy::Kind::FilterCopy ||
        rebuild.source->kind == DrawsCopy::Kind::ReadFile || rebuild.source->unreadable > 0 ||
        rebuild.source->beyondLimit > 0)
        return;
    const QString text = userHistoryTextFile(user);
    const std::optional<QStringList> lines = isPlainFile(text) ? readGbkLines(text) : std::nullopt;
    if (!lines || parseWholeHistory(*lines).draws != rebuild.source->draws) return;
    try {
        recordTextInPlace(user, rebuild.change, *lines);
    } catch (const DbError&) {
        // Unrecorded, the text is judged by its draws at the next change.
    }
}

}  // namespace

HistoryRebuild planHistoryRebuild(Database* filnum, const QString& user) {
    const std::optional<DrawsCopy> text =
        userTextCopy(DrawsCopy::Kind::HistoryText, userHistoryTextFile(user), user);
    std::optional<DrawsCopy> staged =
        userTextCopy(DrawsCopy::Kind::StagedText, stagedHistoryTextPath(user), user);
    if (staged && !staged->numbered && text) staged->change = text->change;
    std::vector<DrawsCopy> found;  // in the order that wins between equals
    if (staged) found.push_back(*staged);
    // Between equals the read file comes before the filter copy, which then followed that very
    // read: its digest shows it holds the lines the read stored, where the filter copy is known
    // only by its number. After the staged text, which as the source also takes the text's place.
    if (std::optional<DrawsCopy> read = readFileCopy(user, filnum)) found.push_back(*read);
    if (filnum)
        if (std::optional<DrawsCopy> copy = databaseDraws(*filnum)) found.push_back(*copy);
    if (text) found.push_back(*text);

    // An empty copy without a number (a template's) tells nothing of the user's draws; a file
    // too large to be a history text is never the source.
    std::erase_if(found, [](const DrawsCopy& copy) {
        return copy.change == 0 && copy.draws.empty() && !copy.oversized;
    });
    HistoryRebuild rebuild;
    qint64 highest = highestRecordedChange(user);
    for (const DrawsCopy& copy : found) {
        highest = std::max(highest, copy.change);
        if (copy.oversized) continue;
        if (!rebuild.source || rank(copy) > rank(*rebuild.source)) rebuild.source = copy;
    }
    rebuild.change = highest + 1;
    for (const DrawsCopy& copy : found)
        if (!rebuild.source || copy.kind != rebuild.source->kind) rebuild.older.push_back(copy);
    if (rebuild.source) {
        const DrawsCopy& source = *rebuild.source;
        // The read's file holds the history's draws at the read's number even where the read
        // left lines out; those lines keep the file itself from being absorbed.
        const bool historyState = source.numbered || source.kind == DrawsCopy::Kind::ReadFile;
        if (historyState) rebuild.held.push_back(source.change);
        for (const DrawsCopy& copy : rebuild.older)
            if (copy.numbered && judgeByDraws(copy, source.draws).absorbed)
                rebuild.held.push_back(copy.change);
        // A whole read or a clear the user confirmed replaced every copy of the draws before
        // it, once the rebuilt history descends from it: its source is a state of the history
        // at that number or after.
        const bool descends = (historyState || source.edited) && !source.pending;
        for (const qint64 replacement : confirmedReplacements(user, filnum))
            if (descends && source.change >= replacement)
                for (const DrawsCopy& copy : rebuild.older)
                    if (copy.numbered && copy.change < replacement)
                        rebuild.held.push_back(copy.change);
    }
    rebuild.lostRead = lostWholeRead(user, rebuild, filnum);
    return rebuild;
}

bool historyWasLost(const HistoryRebuild& rebuild) {
    std::vector<DrawsCopy> copies = rebuild.older;
    if (rebuild.source) copies.push_back(*rebuild.source);
    return std::ranges::any_of(copies, [](const DrawsCopy& copy) {
        const bool known = copy.kind == DrawsCopy::Kind::FilterCopy ||
                           copy.kind == DrawsCopy::Kind::ReadFile || copy.numbered || copy.edited;
        return known && !copy.draws.empty();
    });
}

qint64 numberAboveSurvivingCopies(Database* filnum, const QString& user) {
    const qint64 copy = filnum ? drawsChangeNumber(*filnum) : 0;
    return std::max(copy, highestRecordedChange(user)) + 1;
}

void fillRebuiltHistory(const QString& path, const HistoryRebuild& rebuild, const QString& told) {
    const std::vector<NewDraw> none;
    AppendResult result;
    {
        const DbPtr history = Database::open(path);
        history->syncEveryCommit();
        // The draws, their numbers and the notice in one commit: the file never holds one
        // without the others.
        result = AppendDraws(
            *history, nullptr, rebuild.source ? rebuild.source->draws : none,
            AppendMode::ReplaceHistory, [&] {
                startRebuiltDrawsChange(*history, rebuild.held, rebuild.change);
                history->run(QStringLiteral("CREATE TABLE [%1] ([Text] TEXT)").arg(kNoticeTable));
                history->run(QStringLiteral("INSERT INTO [%1] VALUES (?)").arg(kNoticeTable),
                             {told});
            });
        if (result.ok()) history->checkpoint();
    }
    if (!result.ok()) throw DbError(result.error);
}

QString rebuildNotice(Database& history) {
    if (!history.hasTable(kNoticeTable)) return QString();
    return history.scalar(QStringLiteral("SELECT [Text] FROM [%1]").arg(kNoticeTable)).toString();
}

void forgetRebuildNotice(Database& history) {
    if (!history.hasTable(kNoticeTable)) return;
    try {
        history.run(QStringLiteral("DROP TABLE [%1]").arg(kNoticeTable));
    } catch (const DbError&) {
        // Told again at the next opening rather than never.
    }
}

QString rebuiltSourceText(const HistoryRebuild& rebuild, const QString& user) {
    QString told;
    if (!rebuild.source) {
        told = QStringLiteral(
                   "没有找到可读回的历史号码（筛选数据库中的历史号码副本和历史号码文本 %1 "
                   "都没有），历史号码现在是空的，请用“读取历史”重新读入您的历史号码。")
                   .arg(shownPath(userHistoryTextPath(user)));
    } else {
        const DrawsCopy& source = *rebuild.source;
        told =
            source.draws.empty()
                ? QStringLiteral("%1中的历史号码是空的（历史号码曾被清空），历史号码现在也是空的。")
                      .arg(describeCopy(source))
                : QStringLiteral("已从%1读回 %2 期历史号码。")
                      .arg(describeCopy(source))
                      .arg(source.draws.size());
        if (source.unreadable > 0)
            told += QStringLiteral("其中有 %1 行不是历史号码，没有读入。").arg(source.unreadable);
        if (const std::vector<NewDraw> notRead = drawsNotAmong(source.beyond, source.draws);
            !notRead.empty())
            told += drawsNotReadText(notRead, QString());
    }
    if (rebuild.lostRead) {
        const QString path = rebuild.lostRead->path;
        told += QLatin1Char('\n') +
                (isPlainFile(path) && QFileInfo(path).size() > kMaxHistoryTextBytes
                     ? QStringLiteral("较新的历史号码曾于读取历史时从 %1 读入，这个文件太大（超过 "
                                      "%2 MB），不是历史号码文本，未能读回。")
                           .arg(shownPath(path))
                           .arg(kMaxHistoryTextBytes >> 20)
                     : QStringLiteral("较新的历史号码曾于读取历史时从 %1 读入，这个文本已不在或已"
                                      "改动，未能读回；如仍保存着，请用“读取历史”再次读入。")
                           .arg(shownPath(path)));
    }
    return told;
}

QString settleRebuiltHistory(const HistoryRebuild& rebuild, const QString& user,
                             Database& history) {
    const std::vector<NewDraw> none;
    const auto historyDraws = [&] { return rebuild.source ? rebuild.source->draws : none; };
    QStringList told;
    const bool stagedSource = rebuild.source && rebuild.source->kind == DrawsCopy::Kind::StagedText;
    for (const DrawsCopy& copy : rebuild.older) {
        if (copy.kind == DrawsCopy::Kind::FilterCopy) continue;  // it follows the history
        // The history text a staged source takes the place of is judged by its placing, once taken.
        if (copy.kind == DrawsCopy::Kind::HistoryText && stagedSource) continue;
        const CopyVerdict verdict = judgeCopy(copy, history, historyDraws);
        // An absorbed staged text goes; one absorbed on a sign goes among the replaced copies
        // first.
        const bool goes = copy.kind == DrawsCopy::Kind::StagedText;
        if (verdict.absorbed && !goes) continue;
        try {
            if (const QString kept = keepOrNetCopy(copy, verdict, user); !kept.isEmpty())
                told << kept;
            if (verdict.absorbed && goes) removeFile(copy.path);
        } catch (const DbError& error) {
            told << error.message();
        }
    }
    if (stagedSource) {
        QStringList kept;
        told.prepend(placeStagedSource(history, user, historyDraws, kept));
        told << kept;
    }
    // The history text the history was filled from, but for lines it could not take, is kept as
    // it is now and told with the rebuild; it stays in place, and the change that overwrites it
    // finds it kept and tells of those lines no second time.
    if (const std::optional<DrawsCopy>& source = rebuild.source;
        source && source->kind == DrawsCopy::Kind::HistoryText)
        if (const CopyVerdict verdict = judgeByDraws(*source, source->draws); !verdict.absorbed) {
            try {
                told << keepCopy(*source, verdict, user, true);
            } catch (const DbError& error) {
                told << error.message();
            }
        }
    recordSourceText(rebuild, user);
    return told.join(QLatin1Char('\n'));
}
