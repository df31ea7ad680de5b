#include "history/history_text.h"

#include <QFileInfo>
#include <functional>

#include "history/draws_change.h"
#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/removed_draws.h"
#include "history/keeping/replaced_copies.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

QString keepCurrentAdvice() {
    return QStringLiteral(
               "请整体读取只含最近 %1 期历史号码的文本文件，分析才能以最新的开奖号码"
               "为准。")
        .arg(kMaxDraws);
}

}  // namespace

QString drawsNotReadText(const std::vector<NewDraw>& notRead, const QString& keptIn) {
    const auto [first, last] = issueRange(notRead);
    QString text =
        QStringLiteral("文件中有 %1 期历史号码%2没有读入，因为本软件的历史号码最多保存 %3 期。")
            .arg(notRead.size())
            .arg(issueSpan(first, last))
            .arg(kMaxDraws);
    if (!keptIn.isEmpty())
        text += QStringLiteral("这 %1 期保存在 %2 中。").arg(notRead.size()).arg(shownPath(keptIn));
    return text + keepCurrentAdvice();
}

QString downloadBeyondLimitText(int draws, int32_t lastKeptIssue, const QString& textPath) {
    return QStringLiteral(
               "下载的历史号码共 %1 期，本软件的历史号码最多保存 %2 期：确认后只读入最早的 "
               "%2 期（至 %3 期），后面 %4 期不会读入。要改为保存最近的 %2 期，请点“取消”，用"
               "菜单“历史管理”中的“历史号码文本下载更新”下载这种彩票的历史号码文本 %5，问是否"
               "读取时点“取消”；在这个文本中删去最上面（最早）的历史号码，只留最近的 %2 期，"
               "保存后用“历史管理”中的“整体读取历史号码文本”选择它整体读取。")
        .arg(draws)
        .arg(kMaxDraws)
        .arg(lastKeptIssue)
        .arg(draws - kMaxDraws)
        .arg(shownPath(textPath));
}

namespace {
QStringList historyTextLines(const decltype(Module1::DrawDigits)& draws, int count) {
    QStringList lines;
    lines.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const auto& draw = draws[n];
        lines << historyTextLine(draw[0], {draw[1], draw[2], draw[3]});
    }
    return lines;
}

using TextToKeep = HistoryTextChange::TextToKeep;

using HistoryDraws = std::function<std::vector<NewDraw>()>;

// The draws of the history as these lines write it.
HistoryDraws drawsOf(const QStringList& lines) {
    return [&lines] { return parseWholeHistory(lines).draws; };
}

// The draws 1..count, as a change stages them.
HistoryDraws drawsOf(const decltype(Module1::DrawDigits)& draws, int count) {
    return [&draws, count] {
        std::vector<NewDraw> held;
        held.reserve(count);
        for (int n = 1; n <= count; ++n)
            held.push_back({draws[n][0], {draws[n][1], draws[n][2], draws[n][3]}});
        return held;
    };
}

// The text of the user's at path when the history does not hold every line of it; nothing when
// it does, or there is none.
std::optional<TextToKeep> textNotHeld(DrawsCopy::Kind kind, const QString& path, Database& history,
                                      const HistoryDraws& historyDraws) {
    if (!isPlainFile(path)) return std::nullopt;
    const std::optional<DrawsCopy> copy = userTextCopy(kind, path, g.CurrentUser, &history);
    if (!copy) return std::nullopt;
    const CopyVerdict verdict = judgeCopy(*copy, history, historyDraws);
    if (verdict.heldWhole) return std::nullopt;
    return TextToKeep{*copy, verdict};
}

// The staged text renamed over the user's history text, a refused rename tried once more; the
// reason it failed (empty when in place), and the staged text then stays. `savedNow` where this
// change saved it, so that it is on the disk already; one left from before is synced first.
QString putStagedTextInPlace(bool savedNow = false) {
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    const QString text = userHistoryTextPath(g.CurrentUser);
    const auto rename = [&] {
        return savedNow ? renameSavedFailure(staged, text) : renameOverFailure(staged, text);
    };
    const QString failure = rename();
    return failure.isEmpty() ? failure : rename();
}

// Puts a staged text of the history (its lines `staged`) in the text's place, once a text there
// that holds draws the staged text lacks is kept; what the keeping told goes to `told`. A refused
// rename is tried once more; the reason it failed (empty when in place), and the staged text then
// stays. Throws DbError when that text could not be kept: then nothing moved.
QString placeStagedText(Database& history, const QStringList& staged, QStringList& told) {
    const QString text = userHistoryTextPath(g.CurrentUser);
    if (const std::optional<TextToKeep> left =
            textNotHeld(DrawsCopy::Kind::HistoryText, text, history, drawsOf(staged)))
        told << letCopyGo(left->copy, left->verdict, g.CurrentUser);
    return putStagedTextInPlace();
}

// A staged text that could not be put in place is tried again at the next opening of the user's
// history, which tells again where that fails too.
QString notPlacedText(const QString& failure) {
    return QStringLiteral(
               "历史号码文本 %1 未能按历史号码更新：%2\n新的历史号码文本留在 %3，下次打开本用户的"
               "历史号码时将再试一次。")
        .arg(shownPath(userHistoryTextPath(g.CurrentUser)), failure,
             shownPath(stagedHistoryTextPath(g.CurrentUser)));
}

// The history saved, the text not kept nor replaced: why, and where the new text stays.
QString notUpdatedText(const QString& reason) {
    return QStringLiteral("历史号码已保存，但历史号码文本未能更新：\n") + reason +
           QStringLiteral("\n新的历史号码文本留在 %1。")
               .arg(shownPath(stagedHistoryTextPath(g.CurrentUser)));
}

}  // namespace

HistoryTextChange::~HistoryTextChange() {
    if (placing_) return;
    for (const QString& notice : notices_) tellKept(notice);
    if (staged_) removeFile(stagedHistoryTextPath(g.CurrentUser));
    if (record_) record_->restore();
}

void HistoryTextChange::stage(Database& history, const decltype(Module1::DrawDigits)& draws,
                              int count) {
    if (!QFileInfo(programPath(kDigitHistoryFolder)).isDir()) return;
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    if (QFileInfo(staged).isSymLink()) removeFile(staged);
    if (QFileInfo(staged).isDir())
        throw DbError(
            QStringLiteral("历史号码文本未能保存：%1 是一个文件夹，挡住了历史号码文本的写入。"
                           "请移走或删除这个文件夹后再试。")
                .arg(shownPath(staged)));
    // Within a session a staged text is left only by an action that committed but whose rename
    // was refused: it goes in place first, once a text there that holds draws it lacks is kept.
    // Where it still cannot, the text staged now takes its place, and this change's own placing
    // tells of it.
    if (isPlainFile(staged))
        if (const std::optional<QStringList> left = readGbkLines(staged))
            placeStagedText(history, *left, notices_);
    const QStringList lines = historyTextLines(draws, count);
    committedDraws_ = drawsOf(draws, count)();
    history_ = &history;
    // Read before the judging read: a text saved in between is judged again at the rename.
    const QString text = userHistoryTextPath(g.CurrentUser);
    judgedText_ = historyTextFileBytes(text);
    textToKeep_ = textNotHeld(DrawsCopy::Kind::HistoryText, text, history,
                              [this] { return committedDraws_; });
    if (!record_) record_.emplace(settings(), g.CurrentUser);
    stagedDigest_ = recordStagedText(g.CurrentUser, history, drawsChangeNumber(history), lines);
    staged_ = true;
    stagedBytes_ = gbkTextBytes(lines);
    if (!saveFile(staged, stagedBytes_))
        throw DbError(QStringLiteral("历史号码文本未能保存：") +
                      shownPath(userHistoryTextPath(g.CurrentUser)));
}

void HistoryTextChange::place() {
    if (!staged_) return;
    placing_ = true;
    for (const QString& notice : notices_) tellKept(notice);
    const QString text = userHistoryTextPath(g.CurrentUser);
    // A text saved since it was judged (by an editor, during the commit) is judged as it stands.
    if (history_ && historyTextFileBytes(text) != judgedText_) {
        try {
            textToKeep_ = textNotHeld(DrawsCopy::Kind::HistoryText, text, *history_,
                                      [this] { return committedDraws_; });
        } catch (const DbError& error) {
            tellKept(notUpdatedText(error.message()));
            return;
        }
    }
    // Keeping the text is tried once more, as the rename is.
    for (int attempt = 1; textToKeep_; ++attempt) {
        try {
            tellKept(letCopyGo(textToKeep_->copy, textToKeep_->verdict, g.CurrentUser));
            break;
        } catch (const DbError& error) {
            if (attempt < 2) continue;
            // The text stays until it can be kept: no later step rewrites it either.
            tellKept(notUpdatedText(error.message()));
            return;
        }
    }
    if (const QString failure = putStagedTextInPlace(true); !failure.isEmpty())
        tellKept(QStringLiteral("历史号码已保存，但") + notPlacedText(failure));
    else
        rememberTextInPlace(text, stagedBytes_, committedDraws_, stagedDigest_);
    // A replaced copy the history now holds whole (a deleted draw typed again) goes at once.
    if (!textToKeep_) tidyReplacedCopies(g.CurrentUser, drawKeysOf(committedDraws_), false);
}

namespace {

// Whether a staged text the history lacks draws of belongs to a change that never committed, by
// every witness: its number is the settings' record of the last staged text and above the
// history's, whose own numbers are not behind the text in place nor the filter copy.
bool neverCommitted(const DrawsCopy& staged, Database& history) {
    const qint64 held = drawsChangeNumber(history);
    return staged.numbered && staged.change > held &&
           textInPlaceChange(g.CurrentUser, &history).value_or(0) <= held &&
           (!g.dbFilnum || drawsChangeNumber(*g.dbFilnum) <= held);
}

// A staged text left by an action that ended between writing it and putting it in place.
void placeLeftStagedText(Database& history) {
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    if (QFileInfo(staged).isSymLink()) {
        removeFile(staged);
        return;
    }
    if (!QFileInfo(staged).isFile()) return;
    const QStringList held = historyTextLines(g.DrawDigits, g.DrawCount);
    try {
        // A staged text of the history as it stands was committed but not put in place: it
        // takes the text's place, once a text there that holds draws the history lacks is kept.
        if (readGbkLines(staged) == held) {
            QStringList told;
            const QString failure = placeStagedText(history, held, told);
            for (const QString& notice : told) tellKept(notice);
            if (!failure.isEmpty()) tellKept(notPlacedText(failure));
            return;
        }
        // Any other belongs to an action that never committed, or to a history that is behind
        // it (put back from an older backup): it is kept and told where the history lacks its
        // draws, unless every witness shows it never committed. Then, or where it is absorbed
        // on a sign, it goes among the replaced copies.
        if (std::optional<TextToKeep> left = textNotHeld(
                DrawsCopy::Kind::StagedText, staged, history, drawsOf(g.DrawDigits, g.DrawCount))) {
            if (!left->verdict.absorbed && neverCommitted(left->copy, history))
                left->verdict = CopyVerdict{};
            tellKept(letCopyGo(left->copy, left->verdict, g.CurrentUser));
        }
        removeFile(staged);
    } catch (const DbError& error) {
        tellKept(error.message());  // the file stays where it is, for the next opening
    }
}

}  // namespace

void bringHistoryTextInLine() {
    if (!g.dbHistory) return;
    Database& history = *g.dbHistory;
    try {
        settleReadRecord(g.CurrentUser, history);
    } catch (const DbError&) {
        // A history that cannot tell its numbers now keeps the record until the next opening.
    }
    placeLeftStagedText(history);
    forgetSpentRemovals(history, g.CurrentUser);
}
