#include "history/history_read.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <iterator>

#include "desktop/open_or_tell.h"
#include "desktop/ui_service.h"
#include "history/append_draws.h"
#include "history/draws_change.h"
#include "history/dropped_draws.h"
#include "history/history_lines.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/kept_in_place.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "history/left_history_saves.h"
#include "storage/all_or_nothing.h"
#include "storage/file_moves.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "storage/where_none_stands.h"

namespace {

const QString kReadTitle = QStringLiteral("读入历史");
const QString kReadTail = QStringLiteral(
    "点击'确认'读入,点击'取消'放弃该操作。确要读入请保证安装目录下存在历史号码的文本文件文件。"
    "读取时可能要花费一段时间,请耐心等候！");
const QString kWholeQuestion =
    QStringLiteral(
        "确实要读入历史号码吗？读入后将覆盖原来所输入/读入的历史号，以新的历史号码文件"
        "灌装进入作为本用户的历史纪录！") +
    kReadTail;
const QString kAppendQuestion =
    QStringLiteral(
        "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的部分，"
        "已灌装期号之前部分将不读取，读取部分将追加到原来所输入/读入的历史号后面！") +
    kReadTail;
const QString kUnreadable = QStringLiteral(
    "文件不存在,名字有冲突或格式不正确，请在本软件目录下察看是否存在历史号码的文本文件(前面顶格["
    "可以有7位的历史期号{如2002001}]按顺序每行一期历史号码(中间无空格)。3个数).然后稍后再次读入.");
const QString kUnreadableTitle = QStringLiteral("输入错误");
const QString kNoDraws = QStringLiteral("所选文件中没有可读入的历史号码，历史数据没有改变。");

// An older backup is a file of draws too. It gives way where nothing of it would be lost: every
// line of it is in the chosen file, whose copy replaces it (a file read again, or grown since),
// or a draw the history or the chosen file holds. Any other is kept first; where it cannot be,
// or is no plain file, it stays whole and the new backup is passed over.
bool backupMayBeReplaced(Database& history, const QString& backup, const QStringList& chosenLines,
                         const QString& user) {
    if (!QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink()) return true;
    // The backup of a file read again or grown since, the usual case, is read once.
    if (isPlainFile(backup) && QFileInfo(backup).size() <= kMaxHistoryTextBytes &&
        fileLinesAmong(backup, chosenLines))
        return true;
    const std::optional<DrawsCopy> copy =
        userTextCopy(DrawsCopy::Kind::ReadBackup, backup, user, &history);
    if (!copy) return false;
    // The draws of the file about to be read are the user's whatever becomes of the history;
    // the notice counts the history's own.
    const CopyVerdict verdict = judgeCopy(
        *copy, history, [&] { return databaseDrawsOnly(history); },
        parseWholeHistory(chosenLines).draws);
    try {
        tellKept(keepOrNetCopy(*copy, verdict, user));
        return true;
    } catch (const DbError& error) {
        tellKept(QStringLiteral("读取时未另做备份：") + error.message());
        return false;
    }
}

// The first of the day's dated names (the plain one, then the numbered ones) that no file or
// link has, or whose file holds only draws of the history (the text an earlier question of the
// day moved aside, read back since): never the file about to be read, nor one holding draws the
// history lacks (a draw added by hand to it, or a text the box of an earlier move told the user
// to keep for the draws it alone holds).
QString datedNameFor(Database& history, const QString& folder, const QString& user,
                     const QDate& date, const QString& chosen) {
    std::optional<std::vector<NewDraw>> held;  // read once, for the first file that asks
    const auto historyDraws = [&held, &history] {
        if (!held) held = databaseDrawsOnly(history);
        return *held;
    };
    for (int n = 1;; ++n) {
        const QString candidate = datedHistoryTextPath(folder, user, date, n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
        if (sameFile(candidate, chosen)) continue;
        const std::optional<DrawsCopy> copy =
            userTextCopy(DrawsCopy::Kind::HistoryText, candidate, user, &history);
        if (copy && judgeCopy(*copy, history, historyDraws).heldWhole) return candidate;
    }
}

// The draws of a history text, those past the limit too; none for a file that is no text.
std::vector<NewDraw> textDraws(const QString& path) {
    const std::optional<QStringList> lines = historyTextFileLines(path);
    if (!lines) return {};
    return everyDraw(parseWholeHistory(*lines));
}

// The files besides the moved text that the user chose or was told of: the file about to be
// read, the user's kept files beside the text, and the replaced copies, newest first.
QStringList filesBeside(const QString& text, const QString& chosen, const QString& user) {
    QStringList files{chosen};
    files << keptDrawsFiles(QFileInfo(text).path(), user);
    const QStringList replaced = replacedCopies(user);
    std::copy(replaced.rbegin(), replaced.rend(), std::back_inserter(files));
    return files;
}

// What the text about to be moved holds that the history will lack once the read is made
// again, and where else those draws are: a text the user is told to keep for draws it alone
// holds must hold them alone.
QString stayingApartText(const QString& text, const QString& chosen, const QString& user,
                         const std::function<std::vector<NewDraw>()>& afterRead) {
    const std::optional<DrawsCopy> copy = userTextCopy(DrawsCopy::Kind::HistoryText, text, user);
    if (!copy || copy->oversized) return QString();
    const std::vector<NewDraw> after = afterRead();
    const std::vector<NewDraw> lacking = drawsNotAmong(everyDraw(*copy), after);
    if (lacking.empty()) return QString();
    std::vector<NewDraw> alone = lacking;
    QString holdingAll;
    for (const QString& file : filesBeside(text, chosen, user)) {
        const std::vector<NewDraw> held = textDraws(file);
        if (held.empty()) continue;
        if (holdingAll.isEmpty() && drawsNotAmong(lacking, held).empty()) holdingAll = file;
        alone = drawsNotAmong(alone, held);
    }
    const int count = int(lacking.size());
    const QString told =
        QStringLiteral("再次读入后，改名后的文本中有 %1 期历史号码").arg(count) +
        lackingText(lacking, after, QStringLiteral("不在历史号码中"),
                    QStringLiteral("读入后的历史号码"), QStringLiteral("该文本中")) +
        QStringLiteral("，");
    const QString keep = QStringLiteral("请保留这个文本。");
    if (alone.size() == lacking.size())
        return told + QStringLiteral("这 %1 期只保存在改名后的文本中，").arg(count) + keep;
    const QString held = told + QStringLiteral("这 %1 期保存在改名后的文本中，").arg(count);
    if (!holdingAll.isEmpty())
        return held + QStringLiteral("也保存在 %1 中，").arg(shownPath(holdingAll)) + keep;
    if (alone.empty()) return held + keep;
    return held + QStringLiteral("其中 %1 期只保存在这个文本中，").arg(alone.size()) + keep;
}

// OK on the rename question moves the existing history text out of the way. The question names
// no file the move makes, so the name it made is told; so is why a move was refused. A record
// of the last whole read follows its file.
void moveAsideOlderText(Database& history, const QString& historyText, const QString& chosen,
                        const QString& user, const QDateTime& now,
                        const std::function<std::vector<NewDraw>()>& afterRead) {
    if (ui().message(renameQuestion(user, now), QString(), MsgIcon::None, MsgButtons::OkCancel) !=
        MsgResult::Ok)
        return;
    const QString dated =
        datedNameFor(history, QFileInfo(historyText).path(), user, now.date(), chosen);
    const QString moved = QStringLiteral("原来的历史号码文本已改名为 %1，请再次读入历史号码。")
                              .arg(shownPath(dated)) +
                          stayingApartText(historyText, chosen, user, afterRead);
    // Told even where the process ends before the box: the text may hold draws of its own. A
    // move not made is never told as made: its notice goes, and the next start looks at the move.
    QString failure;
    try {
        storeMoveNotice(user, historyText, dated, moved);
        failure = moveStepFailure(historyText, dated);
        if (!failure.isEmpty()) forgetKeptNotice(user, dated);
    } catch (const DbError& error) {
        failure = error.message();
    }
    if (!failure.isEmpty()) {
        ui().message(QStringLiteral("历史号码文本 %1 未能改名为 %2，历史号码没有读入：\n%3")
                         .arg(shownPath(historyText), shownPath(dated), failure),
                     kReadTitle, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    followMovedFile(user, historyText, dated);
    tellStoredNotices(user, moved, kReadTitle, MsgIcon::Information);
}

// The copy a whole read takes of a file that stays in place cannot be made: the read ends, told
// why. The file itself is no user's text to record as the read's.
void tellNotCopied(const QString& chosen, const QString& target, const QString& failure) {
    ui().message(QStringLiteral("%1 未能复制为历史号码文本 %2，历史号码没有读入：\n%3")
                     .arg(shownPath(chosen), shownPath(target), failure),
                 kReadTitle, MsgIcon::Warning, MsgButtons::Ok);
}

// The first of the files that still holds the lines read, for the user to find the draws the
// read left out: the chosen file where it stayed (a file kept in place), the file read, or its
// backup (where the text read was the history text, which the append read rewrote). Empty where
// none does.
QString firstFileWithLines(const QStringList& lines, const QStringList& files) {
    for (const QString& file : files)
        if (historyTextFileLines(file) == lines) return file;
    return QString();
}

ParsedHistory parseFor(ReadKind kind, const QStringList& lines) {
    if (kind == ReadKind::Whole) return parseWholeHistory(lines);
    return parseAppendedHistory(lines, g.DrawDigits[g.DrawCount][0], kMaxDraws - g.DrawCount);
}

// A whole read records its file, under the number it gives the draws, in its own transaction:
// the file is then a copy of the draws that a lost history is rebuilt from, even when the filter
// copy refused them. The record says the read is not committed yet until the filter copy follows
// the commit (or, where it cannot, the record is confirmed), so that a read whose process ends
// in between never outranks the history it never replaced. A record that cannot be saved rolls
// the read back; a read that rolls back leaves the record as it was. A confirmation that cannot
// be saved, or was not needed, is made by the next opening.
AppendResult storeWholeRead(Database& history, Database* filnum, const ParsedHistory& parsed,
                            const QString& file, const QStringList& lines,
                            const std::vector<NewDraw>& before) {
    std::optional<SettingsSnapshot> recordBefore;
    const bool tookEveryLine = parsed.unreadable == 0 && parsed.beyondLimit == 0;
    const AppendResult result =
        AppendDraws(history, filnum, parsed.draws, AppendMode::ReplaceHistory, [&] {
            // The box of the draws the read drops goes with its commit.
            storeDroppedDraws(history, QStringLiteral("整体读取后"), kReadTitle, before,
                              parsed.draws);
            recordBefore.emplace(settings(), g.CurrentUser);
            const qint64 change = drawsChangeNumber(history);
            recordWholeRead(g.CurrentUser, QFileInfo(file).absoluteFilePath(), change, lines,
                            tookEveryLine);
            // A file read whole where the history text stands is the text the read puts in
            // place: the history's own state, as a change's staged text is.
            if (tookEveryLine && sameFile(file, userHistoryTextPath(g.CurrentUser))) {
                recordTextInPlace(g.CurrentUser, change, lines, &history);
            }
        });
    if (recordBefore && !result.ok()) recordBefore->restore();
    if (result.ok() && (!filnum || drawCopyBehind(*filnum))) {
        try {
            confirmWholeRead(g.CurrentUser);
        } catch (const DbError&) {
        }
    }
    return result;
}

// An append read writes the history text as an entry does: the draws it adds are then in two
// files even when the filter copy refuses them.
AppendResult storeAppendRead(Database& history, Database* filnum, const ParsedHistory& parsed) {
    HistoryTextChange text;
    const AppendResult result =
        AppendDraws(history, filnum, parsed.draws, AppendMode::Continue,
                    [&] { text.stage(history, g.DrawDigits, g.DrawCount); });
    if (result.ok()) text.place();
    return result;
}

}  // namespace

QString datedHistoryTextPath(const QString& folder, const QString& user, const QDate& date,
                             int number) {
    const QString numbered = number > 1 ? QString::number(number) : QString();
    return QDir(folder).filePath(
        user + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral("日前 3D号码 ") + numbered + QStringLiteral(".TXT"));
}

QString renameQuestion(const QString& user, const QDateTime& now) {
    const QString text = shownName(user + QStringLiteral(" 3D号码.TXT"));
    const QString renamed = shownName(user + QStringLiteral(" 3D号码 ") +
                                      now.date().toString(QStringLiteral("yyyy-MM-dd")) +
                                      now.time().toString(QStringLiteral("HH:mm:ss")));
    return QStringLiteral("读取的历史号码将保存为名为: ") + text + QStringLiteral(" 的文本文件,") +
           text + QStringLiteral("的文本已经存在,将要") + text + QStringLiteral("改名为:") +
           renamed +
           QStringLiteral("再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?") +
           text + QStringLiteral("的历史号码文本吗?");
}

std::optional<QString> prepareChosenFile(Database& history, ReadKind kind, const QString& chosen,
                                         const QStringList& lines, const QString& user,
                                         const QDateTime& now,
                                         const std::function<std::vector<NewDraw>()>& afterRead) {
    // A kept file, a replaced copy or another user's text stays where it is, as it is, whoever
    // reads it: it may hold draws no read takes, and its name is the one a box, the net or its
    // owner's history gave it.
    const bool inPlace = isKeptInPlace(chosen, user);
    if (inPlace && kind == ReadKind::Append) return chosen;
    // A link at that name stays: the read's file goes where it leads.
    const QString target =
        whereLinksLead(inPlace ? userHistoryTextPath(user)
                               : QDir(QFileInfo(chosen).path()).filePath(historyTextName(user)));
    if (!inPlace) {
        removeLeftBackupCopySaves(QFileInfo(chosen).path(), user);
        const QString backup = backupCopyPath(chosen, user);
        // A failed backup is passed over; an earlier backup then stays whole.
        if (backupMayBeReplaced(history, backup, lines, user)) copyFileFailure(chosen, backup);
    }
    if (sameFile(chosen, target)) return target;  // the user's own history text
    // The file read goes only where no file has the text's name: one an editor saves there
    // meanwhile raises the rename question, as one standing there before does.
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
        const PlacedWhereNoneStood placed =
            inPlace ? copyWhereNoneStands(chosen, target)
                    : placeWhereNoneStands(chosen, target, Placing::PlayersFileToPlayersName);
        if (placed.failure.isEmpty()) {
            if (!inPlace) followMovedFile(user, chosen, target);
            return target;
        }
        if (!placed.occupied) {
            if (inPlace) tellNotCopied(chosen, target, placed.failure);
            // A folder that takes no rename leaves the draws in the file chosen: that is the
            // one read and recorded. The chosen file may be the file an earlier whole read took.
            return inPlace ? std::nullopt : std::optional<QString>(chosen);
        }
    }
    // A folder there is no text to rename: the player moves it.
    if (isFolderAt(target))
        ui().message(
            QStringLiteral("读取的历史号码未能保存为历史号码文本 %1，历史号码没有读入：\n%2")
                .arg(shownPath(target), folderAtTextNameText()),
            kReadTitle, MsgIcon::Warning, MsgButtons::Ok);
    else
        moveAsideOlderText(history, target, chosen, user, now, afterRead);
    return std::nullopt;
}

std::optional<QString> chooseHistoryText(ReadKind kind) {
    const bool whole = kind == ReadKind::Whole;
    if (ui().message(whole ? kWholeQuestion : kAppendQuestion, kReadTitle, MsgIcon::Question,
                     MsgButtons::OkCancel) != MsgResult::Ok)
        return std::nullopt;
    const QString folder = programPath(whole ? k3dHistoryFolder : kDigitHistoryFolder);
    const QString chosen = ui().openFile(kOpenFileTitle, folder, QStringLiteral("Text(*.txt)"));
    if (chosen.isEmpty() || chosen.right(3).compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return chosen;
}

std::optional<HistoryView> readHistoryText(ReadKind kind, const QString& chosen, Database& history,
                                           Database* filnum, const QDateTime& now,
                                           const std::function<void(const HistoryView&)>& show) {
    // A replaced copy read back stays where it is, whatever the history then holds.
    const ReplacedCopyInUse reading(chosen);
    const std::optional<QStringList> lines = readGbkLines(chosen);
    if (!lines) {
        ui().message(kUnreadable, kUnreadableTitle, MsgIcon::Critical, MsgButtons::Ok);
        return std::nullopt;
    }
    const ParsedHistory parsed = parseFor(kind, *lines);
    // A whole read replaces the history: a file without one draw (the wrong file, an
    // empty one) must not empty it.
    if (kind == ReadKind::Whole && parsed.draws.empty()) {
        ui().message(kNoDraws, QString(), MsgIcon::Information, MsgButtons::Ok);
        return std::nullopt;
    }
    // What the history holds once the read is made.
    const auto afterRead = [&] {
        if (kind == ReadKind::Whole) return parsed.draws;
        std::vector<NewDraw> draws = databaseDrawsOnly(history);
        draws.insert(draws.end(), parsed.draws.begin(), parsed.draws.end());
        return draws;
    };
    // The renamed file holds the same lines that were just parsed.
    const std::optional<QString> file =
        prepareChosenFile(history, kind, chosen, *lines, g.CurrentUser, now, afterRead);
    if (!file) return std::nullopt;
    const AppendResult result =
        kind == ReadKind::Whole
            ? storeWholeRead(history, filnum, parsed, *file, *lines, databaseDrawsOnly(history))
            : storeAppendRead(history, filnum, parsed);
    // The boxes that tell the read's outcome are written first and shown over the history the
    // read made. The draws kept are those the limit leaves room for; the others are never
    // dropped unsaid.
    QString notReadText;
    if (const std::vector<NewDraw> notRead = drawsNotAmong(parsed.beyond, afterRead());
        !notRead.empty()) {
        const QString holding =
            firstFileWithLines(*lines, {chosen, *file, backupCopyPath(chosen, g.CurrentUser)});
        notReadText = drawsNotReadText(notRead, holding);
    }
    g.HistoryGridBuilt = false;
    const HistoryView view = currentHistoryView();
    if (show) show(view);
    if (!result.ok())
        ui().message(appendFailureText(result), QString(), MsgIcon::Critical, MsgButtons::Ok);
    tellDroppedDraws(history, g.CurrentUser);
    if (!notReadText.isEmpty())
        ui().message(notReadText, kReadTitle, MsgIcon::Warning, MsgButtons::Ok);
    return view;
}

EditOutcome editHistoryText() {
    const QString path = userHistoryTextPath(g.CurrentUser);
    ui().message(QStringLiteral("您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本，"
                                "文件名为：“") +
                     shownPath(path) +
                     QStringLiteral("”修改之后如果需要加载到软件里面请使用“读取历史”功能！"),
                 QStringLiteral("编辑历史"), MsgIcon::None, MsgButtons::Ok);
    // A folder or a broken link at the text's name is no text yet to be made by a read: the
    // player mends it.
    if (const QString obstacle = whyNoTextGoesAt(path); !obstacle.isEmpty()) {
        ui().message(QStringLiteral("历史号码文本 %1 未能打开：%2").arg(shownPath(path), obstacle),
                     QStringLiteral("编辑历史"), MsgIcon::Warning, MsgButtons::Ok);
        return EditOutcome::NotOpened;
    }
    if (QFileInfo(path).isFile()) {
        const bool opened =
            openOrTell(QUrl::fromLocalFile(path),
                       QStringLiteral("无法启动文本编辑器，请手工打开历史号码文本："),
                       QStringLiteral("编辑历史"));
        return opened ? EditOutcome::Opened : EditOutcome::NotOpened;
    }
    const MsgResult answer = ui().message(
        QStringLiteral(
            "您目前还没有生成历史号码文本，只有“读取历史”找到您当地的历史开奖号码并读入软件"
            "之后才能将该历史号码作为您的默认历史号码！是否读取当地历史号码？"),
        QStringLiteral("编辑出错！"), MsgIcon::None, MsgButtons::OkCancel);
    return answer == MsgResult::Ok ? EditOutcome::ReadRequested : EditOutcome::Cancelled;
}
