#include "history/manual_entry.h"

#include <QDir>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/append_draws.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"

namespace {

using Action = EntryResult::Action;

EntryResult outcome(Action action, int focusBox = 0) {
    EntryResult result;
    result.action = action;
    result.focusBox = focusBox;
    return result;
}

std::optional<int> boxDigit(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 1 || t[0] < QLatin1Char('0') || t[0] > QLatin1Char('9')) return std::nullopt;
    return t[0].digitValue();
}

QString typedDigitsApp() { return QStringLiteral("FDL") + g.CurrentUser; }

// Each stored draw leaves the typed digits under its draw count in the user's settings. Nothing
// reads them back, so a file that refuses them refuses no draw: the player is told after.
SettingsSaved recordTypedDigits(int n, const DrawTriple& digits) {
    QList<QPair<QString, QString>> values;
    for (int p = 1; p <= 3; ++p)
        values.append({QString::number(p), QString::number(digits[p - 1])});
    return settings().setMany(typedDigitsApp(), QString::number(n), values);
}

// A text whose first 4096 draws, which a whole read takes, are the history's: how many draw
// lines it holds, those past the limit too, and its lines.
struct TextHoldingTheHistory {
    size_t drawLines = 0;
    QStringList lines;
};

// The text at path where it holds the history's draws; nothing where it does not (or it is no
// text).
std::optional<TextHoldingTheHistory> textHoldingTheHistory(const QString& path,
                                                           const std::vector<NewDraw>& draws) {
    std::optional<QStringList> lines = historyTextFileLines(path);
    if (!lines) return std::nullopt;
    const ParsedHistory parsed = parseWholeHistory(*lines);
    if (parsed.draws != draws) return std::nullopt;
    return TextHoldingTheHistory{parsed.draws.size() + parsed.beyond.size(), std::move(*lines)};
}

// How many lines at the top of the text must go: a whole read takes its first 4096 draw lines, so
// as many draw lines must go as leave fewer than that, with every line above and among them.
// Where the top lines are draws, a text of 4096 of them leaves the count to the player.
QString linesToGoText(const TextHoldingTheHistory& text) {
    const qsizetype draws = std::max(qsizetype(text.drawLines) - kMaxDraws + 1, qsizetype(1));
    const qsizetype lines = linesThroughDrawLine(text.lines, draws);
    const bool beyond = text.drawLines > size_t(kMaxDraws);
    if (!beyond && lines == draws)
        return QStringLiteral("，删去最上面的几行（最早的几期，每行一期）并保存");
    const QString which = lines == draws ? QStringLiteral("最早的 %1 期").arg(draws)
                                         : QStringLiteral("其中有最早的 %1 期").arg(draws);
    const QString why = beyond ? QStringLiteral("；这个文本有 %1 期，整体读取时只读入前 %2 期")
                                     .arg(text.drawLines)
                                     .arg(kMaxDraws)
                               : QString();
    return QStringLiteral("，删去最上面的至少 %1 行（%2，每行一期%3）并保存")
        .arg(lines)
        .arg(which)
        .arg(why);
}

// Where no text holds the history's draws (the file the last whole read took deleted, the history
// text never written or still holding the draws that read replaced), the history text is written
// from the history, as a change writes it, for the box to send the user to. The reason it could
// not be, where it could not.
QString writeHistoryText(Database& history) {
    try {
        if (!QDir().mkpath(programPath(kDigitHistoryFolder)))
            throw DbError(QStringLiteral("未能建立文件夹 %1")
                              .arg(shownPath(programPath(kDigitHistoryFolder))));
        HistoryTextChange text;
        {
            // The record of the text written changes in the history with nothing else or not
            // at all, as a change's does.
            Database::Transaction transaction(history);
            text.stage(history, g.DrawDigits, g.DrawCount);
            transaction.commit();
        }
        text.place();
    } catch (const DbError& error) {
        return error.message();
    }
    return QString();
}

// The limit refuses the draw; the box says how the user makes room for it, in a text that holds
// the history's draws: the history text once a change wrote it. Until then, after a whole read,
// it still holds the draws the read replaced, and the file the read took holds the history; where
// neither does, the history text is written first. A text holding draws past the limit, which the
// next whole read takes in from the bottom as the top lines go, says how many lines must go.
QString fullHistoryText(Database& history, Database* filnum) {
    // Named as the player knows it, read where its link (if any) leads.
    const QString text = userHistoryTextPath(g.CurrentUser);
    const QString file = userHistoryTextFile(g.CurrentUser);
    const std::vector<NewDraw> draws = databaseDrawsOnly(history);
    const std::optional<ReadRecord> read = recordedWholeRead(g.CurrentUser, filnum);
    QString named = text;
    std::optional<TextHoldingTheHistory> holding = textHoldingTheHistory(file, draws);
    if (!holding && read) {
        holding = textHoldingTheHistory(read->path, draws);
        if (holding) named = read->path;
    }
    QString unwritten;
    if (!holding) {
        unwritten = writeHistoryText(history);
        holding = textHoldingTheHistory(file, draws);
    }
    const QString full =
        QStringLiteral(
            "历史号码已达 %1 期的上限，不能再追加历史号码。要继续输入，请先去掉最早的历史号码：")
            .arg(kMaxDraws);
    if (!holding)
        return full + QStringLiteral("历史号码文本 %1 未能按历史号码写出").arg(shownPath(text)) +
               (unwritten.isEmpty() ? QString() : QStringLiteral("（%1）").arg(unwritten)) +
               QStringLiteral("，请稍后再试。");
    const QString open =
        named == text
            ? QStringLiteral("用菜单“历史管理”中的“选择修改历史号码文本”打开历史号码文本 %1")
                  .arg(shownPath(text))
            : QStringLiteral("用文本编辑器打开上次整体读取的文本 %1").arg(shownPath(named));
    return full + open + linesToGoText(*holding) +
           QStringLiteral(
               "，再用“历史管理”中的“整体读取历史号码文本”选择这个文本整体读取，然后输入新的"
               "历史号码。");
}

EntryResult storeDraw(const DrawTriple& digits, Database& history, Database* filnum) {
    if (g.DrawCount >= kMaxDraws) {
        ui().message(fullHistoryText(history, filnum), QString(), MsgIcon::Warning, MsgButtons::Ok);
        return outcome(Action::Refused);
    }
    const NewDraw draw{nextIssue(g.DrawDigits[g.DrawCount][0]), digits};
    // The draw and its settings entry change together or not at all; the history text
    // follows once the draw is committed.
    const SettingsSnapshot entry(settings(), typedDigitsApp());
    HistoryTextChange text;
    SettingsSaved typed;
    const AppendResult result = AppendDraws(history, filnum, {draw}, AppendMode::Continue, [&] {
        typed = recordTypedDigits(g.DrawCount, digits);
        text.stage(history, g.DrawDigits, g.DrawCount);
    });
    if (!result.ok()) {
        if (typed) entry.restore();
        ui().message(appendFailureText(result), QString(), MsgIcon::Critical, MsgButtons::Ok);
        return outcome(Action::Failed);
    }
    text.place();
    if (!typed)
        ui().message(typed.told() + QStringLiteral("这一期历史号码已经保存，只是输入的号码没有记入"
                                                   "这个设置文件。"),
                     QString(), MsgIcon::Warning, MsgButtons::Ok);
    EntryResult stored = outcome(Action::Stored, kFirstEntryBox);
    stored.view = currentHistoryView();
    return stored;
}

}  // namespace

EntryResult entryBoxChanged(int box, const EntryBoxes& boxes, Database& history, Database* filnum) {
    if (box < 1 || box > 3 || !boxDigit(boxes[box - 1])) return outcome(Action::Ignored);
    g.HistoryGridBuilt = false;
    for (int p = 1; p <= 3; ++p) {
        if (boxDigit(boxes[p - 1])) continue;
        // Box 1 empty sends the user back there; a later empty box only stops box 3.
        if (p == 1 || box == 3) return outcome(Action::Focus, p);
    }
    if (box < 3) return outcome(Action::Focus, box + 1);
    return storeDraw({*boxDigit(boxes[0]), *boxDigit(boxes[1]), *boxDigit(boxes[2])}, history,
                     filnum);
}
