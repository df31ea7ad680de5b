#include "history/history_text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "common/numbers.h"
#include "desktop/ui_service.h"
#include "history/draws_change.h"
#include "history/history_text_record.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

bool allAsciiDigits(QStringView text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

std::optional<DrawTriple> digitPart(const QString& text) {
    const QString part = text.trimmed();
    if (part.size() != 3 || !allAsciiDigits(part)) return std::nullopt;
    return DrawTriple{part[0].digitValue(), part[1].digitValue(), part[2].digitValue()};
}

}  // namespace

int32_t nextIssue(int32_t issue) {
    return issue < std::numeric_limits<int32_t>::max() ? issue + 1 : issue;
}

std::optional<NewDraw> parseHistoryLine(const QString& line, int32_t previousIssue) {
    const bool issueLine = line.size() >= 11 && allAsciiDigits(QStringView(line).left(7));
    const auto digits = digitPart(issueLine ? line.mid(8, 9) : line);
    if (!digits) return std::nullopt;
    const int32_t issue = issueLine ? line.left(7).toInt() : nextIssue(previousIssue);
    return NewDraw{issue, *digits};
}

bool isAboveIssue(const QString& line, int32_t lastIssue) {
    return leadingNumber(line.left(7)) > lastIssue;
}

namespace {

// Takes the draw lines that pass `wanted` until `room` draws are held; the later ones are
// only counted.
template <typename Wanted>
ParsedHistory parseDraws(const QStringList& lines, int32_t previous, int room, Wanted wanted) {
    ParsedHistory parsed;
    for (const QString& line : lines) {
        if (!wanted(line)) continue;
        const auto draw = parseHistoryLine(line, previous);
        if (!draw) {
            if (!line.trimmed().isEmpty()) ++parsed.unreadable;
            continue;
        }
        if (static_cast<int>(parsed.draws.size()) >= room) {
            ++parsed.beyondLimit;
            continue;
        }
        parsed.draws.push_back(*draw);
        previous = draw->issue;
    }
    return parsed;
}

QString keepCurrentAdvice() {
    return QStringLiteral(
               "请整体读取只含最近 %1 期历史号码的文本文件，分析才能以最新的开奖号码"
               "为准。")
        .arg(kMaxDraws);
}

}  // namespace

ParsedHistory parseWholeHistory(const QStringList& lines) {
    return parseDraws(lines, 0, kMaxDraws, [](const QString&) { return true; });
}

ParsedHistory parseAppendedHistory(const QStringList& lines, int32_t lastIssue, int freeSlots) {
    return parseDraws(lines, lastIssue, std::max(freeSlots, 0),
                      [lastIssue](const QString& line) { return isAboveIssue(line, lastIssue); });
}

QString linesBeyondLimitText(int lines) {
    return QStringLiteral("文件中有 %1 行历史号码没有读入，因为本软件的历史号码最多保存 %2 期。")
               .arg(lines)
               .arg(kMaxDraws) +
           keepCurrentAdvice();
}

QString downloadBeyondLimitText(int draws, int32_t lastKeptIssue) {
    return QStringLiteral(
               "下载的历史号码共 %1 期，本软件的历史号码最多保存 %2 期：确认后只读入最早的 "
               "%2 期（至 %3 期），后面 %4 期不会读入。")
               .arg(draws)
               .arg(kMaxDraws)
               .arg(lastKeptIssue)
               .arg(draws - kMaxDraws) +
           keepCurrentAdvice();
}

QString historyTextLine(int32_t issue, const DrawTriple& digits) {
    QString line;
    if (issue > 0) line = QStringLiteral("%1 ").arg(issue, 7, 10, QLatin1Char('0'));
    for (int d : digits) line += QString::number(d);
    return line;
}

QString historyTextName(const QString& user) { return user + QStringLiteral(" 3D号码.TXT"); }

QString userHistoryTextPath(const QString& user) {
    return QDir(programPath(kDigitHistoryFolder)).filePath(historyTextName(user));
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
}  // namespace

bool SaveHistoryText() {
    if (!QFileInfo(programPath(kDigitHistoryFolder)).isDir()) return false;
    return writeGbkLines(userHistoryTextPath(g.CurrentUser),
                         historyTextLines(g.DrawDigits, g.DrawCount));
}

QString stagedHistoryTextPath(const QString& user) {
    return userHistoryTextPath(user) + QStringLiteral(".new");
}

bool isPlainFile(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink();
}

HistoryTextChange::~HistoryTextChange() {
    if (placing_) return;
    if (staged_) removeFile(stagedHistoryTextPath(g.CurrentUser));
    if (record_) record_->restore();
}

void HistoryTextChange::stage(Database& history, const decltype(Module1::DrawDigits)& draws,
                              int count) {
    if (!QFileInfo(programPath(kDigitHistoryFolder)).isDir()) return;
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    // Within a session a staged text is left only by an action that committed but whose
    // rename was refused (the opening settled any older one): it goes in place first.
    if (isPlainFile(staged)) renameOver(staged, userHistoryTextPath(g.CurrentUser));
    if (QFileInfo(staged).isSymLink()) removeFile(staged);
    if (QFileInfo(staged).isDir())
        throw DbError(
            QStringLiteral("历史号码文本未能保存：%1 是一个文件夹，挡住了历史号码文本的写入。"
                           "请移走或删除这个文件夹后再试。")
                .arg(shownPath(staged)));
    const QStringList lines = historyTextLines(draws, count);
    if (!record_) record_.emplace(QStringList{textRecordFile(g.CurrentUser)});
    recordStagedText(g.CurrentUser, drawsChangeNumber(history), lines);
    staged_ = true;
    if (!writeGbkLines(staged, lines))
        throw DbError(QStringLiteral("历史号码文本未能保存：") +
                      shownPath(userHistoryTextPath(g.CurrentUser)));
}

void HistoryTextChange::place() {
    if (!staged_) return;
    placing_ = true;
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    const QString text = userHistoryTextPath(g.CurrentUser);
    if (renameOver(staged, text) || renameOver(staged, text)) return;
    ui().message(QStringLiteral("历史号码已保存，但历史号码文本未能更新：\n") + shownPath(text) +
                     QStringLiteral("\n下次打开本用户的历史号码时将按历史号码重写该文本。"),
                 QString(), MsgIcon::Warning, MsgButtons::Ok);
}

void bringHistoryTextInLine() {
    try {
        if (g.dbHistory) forgetReadAbove(g.CurrentUser, drawsChangeNumber(*g.dbHistory));
    } catch (const DbError&) {
        // A history that cannot tell its number now keeps the record until the next opening.
    }
    const QString staged = stagedHistoryTextPath(g.CurrentUser);
    if (QFileInfo(staged).isSymLink()) {
        removeFile(staged);
        return;
    }
    if (!QFileInfo(staged).isFile()) return;
    // A staged text of the history as it stands was committed but not put in place; any other
    // belongs to an action that never committed, and the text as it is stays.
    const std::optional<QStringList> lines = readGbkLines(staged);
    if (lines && *lines == historyTextLines(g.DrawDigits, g.DrawCount) &&
        renameOver(staged, userHistoryTextPath(g.CurrentUser)))
        return;
    removeFile(staged);
}
