#include "history/keeping/kept_draws.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "common/state.h"
#include "history/history_lines.h"
#include "history/history_text_record.h"
#include "history/keeping/kept_in_place.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "storage/all_or_nothing.h"
#include "storage/database.h"
#include "storage/file_moves.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/shown_name.h"

namespace {

// A notice lists this many clashing issues at most.
constexpr int kClashesNamed = 5;

bool isText(const DrawsCopy& copy) {
    return copy.kind == DrawsCopy::Kind::HistoryText || copy.kind == DrawsCopy::Kind::StagedText ||
           copy.kind == DrawsCopy::Kind::ReadBackup;
}

QString digitsText(const DrawTriple& digits) {
    return QString::number(digits[0]) + QString::number(digits[1]) + QString::number(digits[2]);
}

// Said where a whole read of the kept file first asks whether to rename the user's history text:
// the read puts its copy of a kept file, wherever the kept file is, where that text stands. The
// text may be about to stand there: a file kept beside it is kept by a change that writes it, and
// a read's backup by a read that may.
QString renameNote(const DrawsCopy& copy, const QString& kept, const QString& user) {
    const QString text = userHistoryTextFile(user);
    if (QFileInfo(kept).absolutePath() != QFileInfo(text).absolutePath() &&
        !QFileInfo::exists(text) && copy.kind != DrawsCopy::Kind::ReadBackup)
        return QString();
    return renameQuestionNote(user);
}

// Said where an append read of the kept file asks the rename question: a file read where it
// stands (a kept file, a replaced copy) never does; another one does where a file of the history
// text's name stands in its folder.
QString appendRenameNote(const QString& kept, const QString& user) {
    const QFileInfo file(kept);
    if (isKeptInPlace(kept, user) || file.fileName() == historyTextName(user) ||
        !QFileInfo::exists(file.dir().filePath(historyTextName(user))))
        return QString();
    return renameQuestionNote(user);
}

// The issues a notice names next, from first to last, unless that would name the issue it
// named last once more, or the same issues again: `named` is then what it named last.
QString issueSpanAfter(std::pair<int32_t, int32_t>& named, int32_t first, int32_t last) {
    if (named == std::pair{first, last} || (named.second > 0 && first == named.second))
        return QString();
    named = {first, last};
    return issueSpan(first, last);
}

// How the draws the history lacks come back where a whole read of the kept file would not bring
// them: an append read of it, where that takes exactly them; else their lines copied into the
// history text, which is then read whole. While a whole read is about to replace the history, the
// text to copy them into is the one that read takes, once done: the file chosen, renamed to the
// history text's name beside the backup kept (a read keeps the backup of the file it chose).
QString wayBackText(const CopyVerdict& verdict, const QString& kept, const QString& user) {
    if (verdict.appendBringsBack)
        return QStringLiteral(
                   "请用“历史管理”中的“追加读取历史号码文本”读取这个文本%1，读回这 %2 期。")
            .arg(appendRenameNote(kept, user))
            .arg(verdict.lacking);
    const bool reading = verdict.readDraws >= 0;
    const QString into =
        reading ? QStringLiteral(
                      "在这次读取之后把这个文本中这 %1 期的行复制到读入的文本 %2 中：用文本"
                      "编辑器打开它")
                      .arg(verdict.lacking)
                      .arg(shownPath(QDir(QFileInfo(kept).path()).filePath(historyTextName(user))))
                : QStringLiteral(
                      "把这个文本中这 %1 期的行复制到历史号码文本中：用“历史管理”中的"
                      "“选择修改历史号码文本”打开历史号码文本")
                      .arg(verdict.lacking);
    QString text = QStringLiteral("要读回这 %1 期，请%2，把这些行按期号放在各自的位置（上早下晚）")
                       .arg(verdict.lacking)
                       .arg(into);
    // A clashing issue's line takes the place of the history's, the others add a line each.
    if (!verdict.clashes.empty())
        text +=
            QStringLiteral("，号码不同的 %1 期核对后只留号码对的一行").arg(verdict.clashes.size());
    const int added = verdict.clashes.empty() ? verdict.lacking : verdict.added;
    if (const int over = (reading ? verdict.readDraws : verdict.historyDraws) + added - kMaxDraws;
        over > 0)
        text += QStringLiteral("，再删去最上面的 %1 行（最早的 %1 期，每行一期）").arg(over);
    return text + QStringLiteral("，保存后用“历史管理”中的“整体读取历史号码文本”选择") +
           (reading ? QStringLiteral("它") : QStringLiteral("历史号码文本")) +
           QStringLiteral("整体读取。");
}

// Where the draws the history lacks stay, by issue, for a notice that advises no whole read of
// the kept file, and how they come back.
QString lackingStayText(const CopyVerdict& verdict, std::pair<int32_t, int32_t>& named,
                        const QString& kept, const QString& user) {
    return QStringLiteral("这 %1 期%2保存在这个文本中。")
               .arg(verdict.lacking)
               .arg(issueSpanAfter(named, verdict.firstLacking, verdict.lastLacking)) +
           wayBackText(verdict, kept, user);
}

QString clashText(const CopyVerdict& verdict) {
    return clashesText(verdict.clashes, verdict.added, verdict.firstAdded, verdict.lastAdded,
                       QStringLiteral("现在的历史号码"), QStringLiteral("该文本中")) +
           QStringLiteral("。");
}

// Where the history's draws and the copy's cannot stand in one text, a whole read of the kept
// file cannot bring both back. It is advised only where it would replace nothing the user did
// not choose on checking (the issues given two digit sets); otherwise the notice says what it
// would replace, and the draws stay where it names them.
QString apartText(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& kept,
                  const QString& user) {
    const int lacking = verdict.lacking;
    const int others = verdict.historyOnly - int(verdict.clashes.size());
    // The draws past the limit that a whole read's first 4096 do not give.
    const std::vector<NewDraw> notRead = drawsNotAmong(copy.beyond, copy.draws);
    std::pair<int32_t, int32_t> named{0, 0};  // the issues named last
    QString why;
    if (!verdict.clashes.empty()) {
        why = clashText(verdict);
        const int32_t lastClash =
            verdict.clashes[std::min<size_t>(verdict.clashes.size(), kClashesNamed) - 1].issue;
        named = verdict.added > 0 ? std::pair{verdict.firstAdded, verdict.lastAdded}
                                  : std::pair{lastClash, lastClash};
    }
    if (!notRead.empty()) {
        const std::vector<NewDraw> all = everyDraw(copy);
        const auto [first, last] = issueRange(notRead);
        why += QStringLiteral(
                   "这个文本有 %1 期历史号码，本软件的历史号码最多保存 %2 期，读取时只能读入前 "
                   "%2 期，其后的 %3 期%4不会读入。")
                   .arg(drawsNotAmong(all).size())
                   .arg(kMaxDraws)
                   .arg(notRead.size())
                   .arg(issueSpanAfter(named, first, last));
    } else if (verdict.clashes.empty() && others > 0 && verdict.historyDraws + lacking > kMaxDraws)
        why += QStringLiteral("这 %1 期与现在的 %2 期历史号码合起来超过本软件最多保存的 %3 期。")
                   .arg(lacking)
                   .arg(verdict.historyDraws)
                   .arg(kMaxDraws);
    // The read that takes the clashing digits brings the draws the history lacks besides back.
    if (others <= 0 && notRead.empty() && !copy.oversized && !verdict.clashes.empty())
        return why +
               QStringLiteral(
                   "请核对后再决定：如该文本中的号码是对的，可用“读取历史”整体读取这个文本%1，")
                   .arg(renameNote(copy, kept, user)) +
               (verdict.added > 0
                    ? QStringLiteral("读回其余的 %1 期，读取后号码不同的这 %2 期以该文本为准。")
                          .arg(verdict.added)
                          .arg(verdict.clashes.size())
                    : QStringLiteral("读取后这 %1 期以该文本为准。").arg(verdict.clashes.size()));
    // The history holds nothing the copy lacks: a read of it replaces none of its draws.
    if (verdict.historyOnly <= 0)
        return why +
               (notRead.empty() && !copy.oversized
                    ? QStringLiteral("如需要，请用“读取历史”整体读取这个文本%1，读回这 %2 期%3。")
                          .arg(renameNote(copy, kept, user))
                          .arg(lacking)
                          .arg(issueSpanAfter(named, verdict.firstLacking, verdict.lastLacking))
                    : lackingStayText(verdict, named, kept, user));
    return why +
           QStringLiteral(
               "一次“读取历史”不能同时读回这 %1 期和现在的 %2 期历史号码：整体读取这个"
               "文本会以其中的历史号码代替现在的，现在的历史号码中有 %3 期%4，"
               "就会不见，因此请不要整体读取这个文本；")
               .arg(lacking)
               .arg(verdict.historyDraws)
               .arg(verdict.historyOnly)
               .arg(copy.beyond.empty()
                        ? QStringLiteral("不在这个文本中")
                        : QStringLiteral("不在这个文本的前 %1 期中").arg(kMaxDraws)) +
           lackingStayText(verdict, named, kept, user);
}

// Where a text's lines that are no draws went when its draws were kept with the history's.
QString skippedText(const DrawsCopy& copy, const QString& original) {
    if (copy.skipped.isEmpty()) return QString();
    return QStringLiteral("原文本中 %1 行不是历史号码，").arg(copy.skipped.size()) +
           (original.isEmpty() ? QStringLiteral("原文本保持原样。")
                               : QStringLiteral("原文本另存为 %1。").arg(shownPath(original)));
}

QString keptText(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& kept,
                 const QString& original, const QString& user) {
    // Each file is named once: a box of several notices must still fit the screen.
    const bool together = !verdict.together.empty();
    const QString where = copy.kind == DrawsCopy::Kind::ReadFile && !together
                              ? QStringLiteral("，这个文本保持原样")
                              : QStringLiteral("，已另存为 %1").arg(shownPath(kept));
    // Nothing to read back: lines that are no draws, kept for the user to look at.
    if (verdict.lacking == 0)
        return (copy.unreadable > 0
                    ? QStringLiteral("%1中有 %2 行不是历史号码")
                          .arg(describeCopy(copy))
                          .arg(copy.unreadable)
                    : QStringLiteral("%1中有现在的历史号码中没有的内容").arg(describeCopy(copy))) +
               where + QStringLiteral("。");
    const QString what = QStringLiteral("%1中有 %2 期历史号码是现在的历史号码中没有的")
                             .arg(describeCopy(copy))
                             .arg(verdict.lacking);
    if (together)
        return what +
               QStringLiteral(
                   "，已与现在的历史号码合在一起另存为 %1。请用“读取历史”整体读取这个"
                   "文本%2，即可读回这 %3 期历史号码，包括现在没有的这 %4 期%5。")
                   .arg(shownPath(kept))
                   .arg(renameNote(copy, kept, user))
                   .arg(verdict.together.size())
                   .arg(verdict.lacking)
                   .arg(issueSpan(verdict.firstLacking, verdict.lastLacking)) +
               skippedText(copy, original);
    return what + where + QStringLiteral("。") + apartText(copy, verdict, kept, user);
}

bool isOwnKeptName(const QString& name, const QString& user) {
    return isStampedName(name, keptDrawsStem(user));
}

// The files of the user's kept before in the folder, each with its lines.
std::vector<std::pair<QString, QStringList>> ownKeptFiles(const QString& folder,
                                                          const QString& user) {
    std::vector<std::pair<QString, QStringList>> files;
    for (const QString& path : keptDrawsFiles(folder, user))
        if (std::optional<QStringList> lines = historyTextFileLines(path))
            files.emplace_back(path, std::move(*lines));
    return files;
}

// A file of the user's kept before in the folder that holds every draw of the copy, or, for a
// text with lines that are no draws, every line of it.
// The draws the user removed after the copy was made are in no kept file, nor need to be.
bool alreadyKept(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& folder,
                 const QString& user) {
    const bool byLines = !holdsOnlyDraws(copy);
    if (byLines && (!isText(copy) || copy.oversized)) return false;
    return std::ranges::any_of(ownKeptFiles(folder, user), [&](const auto& file) {
        return byLines ? fileLinesAmong(copy.path, file.second)
                       : judgeByDraws(copy, parseWholeHistory(file.second).draws, verdict.removed)
                                 .lacking == 0;
    });
}

// The file of the user's kept before in the folder that holds these draws and nothing else: the
// draws of a text with lines that are no draws, kept by a process that ended before it kept
// the text beside them. Empty when none does.
QString keptHolding(const std::vector<NewDraw>& draws, const QString& folder, const QString& user) {
    const QStringList lines = historyTextLinesOf(draws);
    for (const auto& [path, held] : ownKeptFiles(folder, user))
        if (held == lines) return path;
    return QString();
}

}  // namespace

QString renameQuestionNote(const QString& user) {
    return QStringLiteral("（读取时如问是否将 %1 改名，请点“确定”，再读取一次）")
        .arg(shownName(historyTextName(user)));
}

bool isKeptDrawsFile(const QString& path, const QString& user) {
    return isOwnKeptName(QFileInfo(path).fileName(), user);
}

QString issueSpan(int32_t first, int32_t last) {
    if (first <= 0 || last <= 0) return QString();
    if (first == last) return QStringLiteral("（第 %1 期）").arg(first);
    return QStringLiteral("（第 %1 期至第 %2 期）").arg(first).arg(last);
}

QString clashesText(const std::vector<IssueClash>& clashes, int others, int32_t firstOther,
                    int32_t lastOther, const QString& held, const QString& other) {
    QStringList named;
    for (const IssueClash& clash : clashes) {
        if (named.size() == kClashesNamed) {
            named << QStringLiteral("……");
            break;
        }
        named << QStringLiteral("第 %1 期%2为 %3，%4为 %5")
                     .arg(clash.issue)
                     .arg(held, digitsText(clash.held), other, digitsText(clash.copy));
    }
    QString text = QStringLiteral("其中有 %1 期的号码与%2不同（%3）")
                       .arg(clashes.size())
                       .arg(held, named.join(QStringLiteral("；")));
    if (others > 0)
        text += QStringLiteral("，其余 %1 期%2的期号是%3中没有的")
                    .arg(others)
                    .arg(issueSpan(firstOther, lastOther), held);
    return text;
}

QString keptDrawsPath(const QString& folder, const QString& user, const QString& besides) {
    return freeStampedPath(folder, keptDrawsStem(user), besides);
}

QString longestKeptDrawsName(const QString& user) {
    return keptDrawsStem(user) + QStringLiteral("20991231-235959-99.TXT");
}

namespace {

QString refusedKeep(const DrawsCopy& copy, const QString& kept, const QString& reason) {
    return QStringLiteral("%1中有现在的历史号码中没有的历史号码，未能另存为 %2，因此保持原样：%3")
        .arg(describeCopy(copy), shownPath(kept), reason);
}

// A text whose every draw is in a kept file goes, as a renamed one would. A text taken aside
// before it was judged is left to its taker, which removes it only while no other process holds
// it and it holds the bytes judged (history/keeping/taken_text.h); a history text that was not
// taken may have been saved since it was judged, so it goes among the replaced copies as it is.
// The program's own texts (a staged text, a read's backup) are removed.
void letTextGo(const DrawsCopy& copy, const QString& user) {
    if (!isText(copy) || !copy.takenFrom.isEmpty()) return;
    if (copy.kind == DrawsCopy::Kind::HistoryText && isPlainFile(copy.path))
        moveAmongReplaced(copy.path, user);
    else
        removeFile(copy.path);
}

// The files of one keeping, chosen before anything is saved or made.
struct Keeping {
    QString kept;             // the kept file the notice names
    bool madeBefore = false;  // a file of these draws kept before, taken as it is
    // A text with lines that are no draws, kept as it is beside its draws kept with the
    // history's, under this second name; empty otherwise.
    QString beside;
    QString notice;
};

// A text with lines that are no draws is kept as it is beside its draws kept with the history's;
// a process that ended before it moved the text left a kept file of the draws alone, which is
// taken as it is.
Keeping planKeeping(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    const QString folder = QFileInfo(copy.path).absolutePath();
    const bool textBeside = !verdict.together.empty() && isText(copy) && !copy.skipped.isEmpty();
    Keeping keeping;
    keeping.kept = textBeside ? keptHolding(verdict.together, folder, user) : QString();
    keeping.madeBefore = !keeping.kept.isEmpty();
    if (!keeping.madeBefore) keeping.kept = keptDrawsPath(folder, user);
    if (textBeside) keeping.beside = keptDrawsPath(folder, user, keeping.kept);
    keeping.notice = keptText(copy, verdict, keeping.kept, keeping.beside, user);
    return keeping;
}

// The notices are saved before anything is made. A process ended between the two files of a text
// kept beside its draws leaves the draws kept and the text in place: the kept file is then told
// as the only one made.
void storeNotices(const DrawsCopy& copy, const CopyVerdict& verdict, const Keeping& keeping,
                  const QString& user) {
    try {
        if (!keeping.beside.isEmpty())
            storeKeptNotice(user, keeping.kept,
                            keptText(copy, verdict, keeping.kept, QString(), user), keeping.beside);
        storeKeptNotice(user, keeping.beside.isEmpty() ? keeping.kept : keeping.beside,
                        keeping.notice);
    } catch (const DbError& error) {
        forgetKeptNotice(user, keeping.kept);
        throw DbError(refusedKeep(copy, keeping.kept, error.message()));
    }
}

// A copy that cannot stand with the history's draws in one text: a text goes to the kept name as
// it is (copied, where it stays in place), a database's draws are written there. The reason it
// failed; then nothing was made.
QString keepApart(const DrawsCopy& copy, const QString& kept, const QString& user, bool textStays) {
    if (!isText(copy)) return saveFileFailure(kept, historyTextBytes(copy.draws));
    if (textStays) return copyFileFailure(copy.path, kept);
    const QString failure = moveStepFailure(copy.path, kept);
    if (failure.isEmpty())
        followMovedFile(user, copy.takenFrom.isEmpty() ? copy.path : copy.takenFrom, kept);
    return failure;
}

// A copy kept with the history's draws in one text: that text is written (unless it was made
// before), the copy's draws the user removed, which it leaves out, go among the replaced copies,
// and a text then goes, or is kept as it is beside it. The reason it failed; then nothing is left
// made.
QString keepTogether(const DrawsCopy& copy, const CopyVerdict& verdict, const Keeping& keeping,
                     const QString& user) {
    if (!keeping.madeBefore)
        if (const QString failure =
                saveFileFailure(keeping.kept, historyTextBytes(verdict.together));
            !failure.isEmpty())
            return failure;
    const auto unmake = [&keeping] {
        if (!keeping.madeBefore) removeFile(keeping.kept);
    };
    if (keeping.beside.isEmpty() && !verdict.removed.empty()) {
        try {
            putAmongReplaced(copy, user, verdict.history.get());
        } catch (const DbError& error) {
            unmake();
            return error.message();
        }
    }
    if (keeping.beside.isEmpty()) {
        letTextGo(copy, user);
        return QString();
    }
    const QString moved = moveStepFailure(copy.path, keeping.beside);
    if (!moved.isEmpty()) unmake();
    return moved;
}

}  // namespace

QString keepCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user,
                 bool textStays) {
    const bool together = !verdict.together.empty();
    if (alreadyKept(copy, verdict, QFileInfo(copy.path).absolutePath(), user)) {
        // The draws the user removed, which no kept file need hold, go among the replaced copies.
        if (!verdict.removed.empty()) putAmongReplaced(copy, user, verdict.history.get());
        letTextGo(copy, user);
        return QString();
    }
    if (copy.kind == DrawsCopy::Kind::ReadFile && !together) {
        const QString notice = keptText(copy, verdict, copy.path, QString(), user);
        // Nothing is made: the notice is stored only so that a process ended before its box
        // still tells it.
        try {
            storeKeptNotice(user, copy.path, notice);
        } catch (const DbError&) {
        }
        return notice;
    }
    const Keeping keeping = planKeeping(copy, verdict, user);
    storeNotices(copy, verdict, keeping, user);
    if (const QString failure = together ? keepTogether(copy, verdict, keeping, user)
                                         : keepApart(copy, keeping.kept, user, textStays);
        !failure.isEmpty()) {
        forgetKeptNotice(user, keeping.kept);
        if (!keeping.beside.isEmpty()) forgetKeptNotice(user, keeping.beside);
        throw DbError(refusedKeep(copy, keeping.kept, failure));
    }
    if (!keeping.beside.isEmpty()) forgetKeptNotice(user, keeping.kept);
    return keeping.notice;
}

QString keepOrNetCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    if (!verdict.absorbed) return keepCopy(copy, verdict, user);
    setAsideReplaced(copy, verdict, user);
    return QString();
}

void tellKept(const QString& notice) {
    if (!notice.isEmpty()) tellStoredNotices(g.CurrentUser, notice, QString(), MsgIcon::Warning);
}
