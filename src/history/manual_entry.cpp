#include "history/manual_entry.h"

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/append_draws.h"
#include "history/draws_copies.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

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

// Each stored draw leaves the typed digits under its draw count in the user's settings.
void recordTypedDigits(int n, const DrawTriple& digits) {
    QList<QPair<QString, QString>> values;
    for (int p = 1; p <= 3; ++p)
        values.append({QString::number(p), QString::number(digits[p - 1])});
    if (!settings().setMany(typedDigitsApp(), QString::number(n), values))
        throw DbError(QStringLiteral("设置文件未能保存：") +
                      shownPath(settings().filePath(typedDigitsApp())));
}

// Whether the first 4096 draws of the file, which a whole read takes, are the history's.
bool holdsTheHistory(const QString& path, const std::vector<NewDraw>& draws) {
    const std::optional<QStringList> lines = historyTextFileLines(path);
    return lines && parseWholeHistory(*lines).draws == draws;
}

// The limit refuses the draw; the box says how the user makes room for it, in the text that holds
// the history's draws: the history text once an entry wrote it. Until then, after a whole read,
// it still holds the draws the read replaced, and the file the read took holds the history.
QString fullHistoryText(Database& history, Database* filnum) {
    const QString text = userHistoryTextPath(g.CurrentUser);
    const std::vector<NewDraw> draws = databaseDrawsOnly(history);
    const std::optional<ReadRecord> read = recordedWholeRead(g.CurrentUser, filnum);
    const QString open =
        !holdsTheHistory(text, draws) && read && holdsTheHistory(read->path, draws)
            ? QStringLiteral("用文本编辑器打开上次整体读取的文本 %1").arg(shownPath(read->path))
            : QStringLiteral("用菜单“历史管理”中的“选择修改历史号码文本”打开历史号码文本 %1")
                  .arg(shownPath(text));
    return QStringLiteral(
               "历史号码已达 %1 期的上限，不能再追加历史号码。要继续输入，请先去掉最早的历史号码：")
               .arg(kMaxDraws) +
           open +
           QStringLiteral(
               "，删去最上面的几行（最早的几期，每行一期）并保存，再用“历史管理”中的“整体读取"
               "历史号码文本”选择这个文本整体读取，然后输入新的历史号码。");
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
    const AppendResult result = AppendDraws(history, filnum, {draw}, AppendMode::Continue, [&] {
        recordTypedDigits(g.DrawCount, digits);
        text.stage(history, g.DrawDigits, g.DrawCount);
    });
    if (!result.ok()) {
        entry.restore();
        ui().message(appendFailureText(result), QString(), MsgIcon::Critical, MsgButtons::Ok);
        return outcome(Action::Failed);
    }
    text.place();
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
