#include "history/kept_draws.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/draws_change.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/kept_notices.h"
#include "history/removed_draws.h"
#include "history/replaced_copies.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

using DrawKey = std::pair<int32_t, DrawTriple>;

// A notice lists this many clashing issues at most.
constexpr int kClashesNamed = 5;

QString keptStem(const QString& user) { return user + QStringLiteral(" 保留 "); }

std::set<DrawKey> drawKeys(const std::vector<NewDraw>& draws) {
    std::set<DrawKey> keys;
    for (const NewDraw& draw : draws) keys.insert({draw.issue, draw.digits});
    return keys;
}

bool isText(const DrawsCopy& copy) {
    return copy.kind == DrawsCopy::Kind::HistoryText || copy.kind == DrawsCopy::Kind::StagedText ||
           copy.kind == DrawsCopy::Kind::ReadBackup;
}

// Whether the copy holds draws and nothing else: only then can another text stand for it.
bool onlyDraws(const DrawsCopy& copy) {
    return copy.unreadable == 0 && copy.beyondLimit == 0 && !copy.oversized;
}

QString digitsText(const DrawTriple& digits) {
    return QString::number(digits[0]) + QString::number(digits[1]) + QString::number(digits[2]);
}

// The history's draws and the copy's by issue into the verdict, or the issues they give two
// digit sets; nothing where either gives an issue twice or none, or the copy holds more than
// can be written along. A draw of the copy's the user removed goes nowhere.
void drawsTogether(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                   const std::set<DrawKey>& removed, CopyVerdict& verdict) {
    // Lines that are no draws stay in the copy's own file, which is kept along.
    if (copy.beyondLimit > 0 || copy.oversized || copy.unreadable != copy.skipped.size()) return;
    std::map<int32_t, DrawTriple> byIssue;
    for (const NewDraw& draw : draws) {
        // The same draw twice (the history beside a file about to replace it) is one.
        const auto [at, added] = byIssue.emplace(draw.issue, draw.digits);
        if (draw.issue <= 0 || (!added && at->second != draw.digits)) return;
    }
    std::set<int32_t> seen;
    std::vector<IssueClash> clashes;
    for (const NewDraw& draw : copy.draws) {
        if (draw.issue <= 0 || !seen.insert(draw.issue).second) return;
        if (removed.contains({draw.issue, draw.digits})) continue;
        const auto [at, added] = byIssue.emplace(draw.issue, draw.digits);
        if (!added && at->second != draw.digits)
            clashes.push_back({draw.issue, at->second, draw.digits});
    }
    verdict.clashes = std::move(clashes);
    if (!verdict.clashes.empty() || int(byIssue.size()) > kMaxDraws) return;
    for (const auto& [issue, digits] : byIssue) verdict.together.push_back({issue, digits});
}

// Said where a whole read of the kept file first asks whether to rename the history text that
// stands in the same folder, and reads nothing that time.
// A read's backup is kept by the read that is about to put its text in that folder.
QString renameNote(const DrawsCopy& copy, const QString& kept, const QString& user) {
    const QString folder = QFileInfo(kept).absolutePath();
    const QString text = QDir(folder).filePath(historyTextName(user));
    if (folder != QFileInfo(userHistoryTextPath(user)).absolutePath() && !QFileInfo::exists(text) &&
        copy.kind != DrawsCopy::Kind::ReadBackup)
        return QString();
    return QStringLiteral("（读取时如问是否将同一文件夹中的 %1 改名，请点“确定”，再读取一次）")
        .arg(shownName(historyTextName(user)));
}

// The issues a notice names next, from first to last, unless that would name the issue it
// named last once more, or the same issues again: `named` is then what it named last.
QString issueSpanAfter(std::pair<int32_t, int32_t>& named, int32_t first, int32_t last) {
    if (named == std::pair{first, last} || (named.second > 0 && first == named.second))
        return QString();
    named = {first, last};
    return issueSpan(first, last);
}

// Where the draws the history lacks stay, by issue, for a notice that advises no read.
QString lackingStayText(const CopyVerdict& verdict, std::pair<int32_t, int32_t>& named) {
    return QStringLiteral("这 %1 期%2保存在这个文本中。")
        .arg(verdict.lacking)
        .arg(issueSpanAfter(named, verdict.firstLacking, verdict.lastLacking));
}

QString clashText(const CopyVerdict& verdict) {
    QStringList named;
    for (const IssueClash& clash : verdict.clashes) {
        if (named.size() == kClashesNamed) {
            named << QStringLiteral("……");
            break;
        }
        named << QStringLiteral("第 %1 期现在的历史号码为 %2，该文本中为 %3")
                     .arg(clash.issue)
                     .arg(digitsText(clash.held), digitsText(clash.copy));
    }
    return QStringLiteral("其中有 %1 期的号码与现在的历史号码不同（%2）。")
        .arg(verdict.clashes.size())
        .arg(named.join(QStringLiteral("；")));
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
        named = {lastClash, lastClash};
    }
    if (!notRead.empty()) {
        std::vector<NewDraw> all = copy.draws;
        all.insert(all.end(), copy.beyond.begin(), copy.beyond.end());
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
    if (others <= 0 && notRead.empty() && !copy.oversized && !verdict.clashes.empty())
        return why + QStringLiteral(
                         "请核对后再决定：如该文本中的号码是对的，可用“读取历史”整体读取这个"
                         "文本%1，读取后这 %2 期以该文本为准。")
                         .arg(renameNote(copy, kept, user))
                         .arg(verdict.clashes.size());
    // The history holds nothing the copy lacks: a read of it replaces none of its draws.
    if (verdict.historyOnly <= 0)
        return why +
               (notRead.empty() && !copy.oversized
                    ? QStringLiteral("如需要，请用“读取历史”整体读取这个文本%1，读回这 %2 期%3。")
                          .arg(renameNote(copy, kept, user))
                          .arg(lacking)
                          .arg(issueSpanAfter(named, verdict.firstLacking, verdict.lastLacking))
                    : lackingStayText(verdict, named));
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
           lackingStayText(verdict, named);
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
    return isStampedName(name, keptStem(user));
}

// The files of the user's kept before in the folder, each with its lines.
std::vector<std::pair<QString, QStringList>> ownKeptFiles(const QString& folder,
                                                          const QString& user) {
    std::vector<std::pair<QString, QStringList>> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("* 保留 *")}, QDir::Files)) {
        if (!isOwnKeptName(name, user)) continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).size() > kMaxHistoryTextBytes) continue;
        if (std::optional<QStringList> lines = readGbkLines(path))
            files.emplace_back(path, std::move(*lines));
    }
    return files;
}

// A file of the user's kept before in the folder that holds every draw of the copy, or, for a
// text with lines that are no draws, every line of it.
// The draws the user removed after the copy was made are in no kept file, nor need to be.
bool alreadyKept(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& folder,
                 const QString& user) {
    const bool byLines = !onlyDraws(copy);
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
    QStringList lines;
    for (const NewDraw& draw : draws) lines << historyTextLine(draw.issue, draw.digits);
    for (const auto& [path, held] : ownKeptFiles(folder, user))
        if (held == lines) return path;
    return QString();
}

bool absorbedByNumber(const DrawsCopy& copy, Database& history) {
    return copy.numbered && heldDrawsChange(history, copy.change);
}

}  // namespace

std::vector<NewDraw> drawsNotAmong(const std::vector<NewDraw>& draws,
                                   const std::vector<NewDraw>& held) {
    std::set<DrawKey> seen = drawKeys(held);
    std::vector<NewDraw> lacking;
    for (const NewDraw& draw : draws)
        if (seen.insert({draw.issue, draw.digits}).second) lacking.push_back(draw);
    return lacking;
}

std::pair<int32_t, int32_t> issueRange(const std::vector<NewDraw>& draws) {
    std::pair<int32_t, int32_t> range{0, 0};
    for (const NewDraw& draw : draws) {
        if (draw.issue <= 0) continue;
        if (range.first <= 0 || draw.issue < range.first) range.first = draw.issue;
        range.second = std::max(range.second, draw.issue);
    }
    return range;
}

bool isKeptDrawsFile(const QString& path, const QString& user) {
    return isOwnKeptName(QFileInfo(path).fileName(), user);
}

QString issueSpan(int32_t first, int32_t last) {
    if (first <= 0 || last <= 0) return QString();
    if (first == last) return QStringLiteral("（第 %1 期）").arg(first);
    return QStringLiteral("（第 %1 期至第 %2 期）").arg(first).arg(last);
}

CopyVerdict judgeCopy(const DrawsCopy& copy, Database& history,
                      const std::function<std::vector<NewDraw>()>& historyDraws,
                      const std::vector<NewDraw>& alsoHeld) {
    // The draws are looked at also where the number settles it: a copy the history does not
    // hold whole goes among the replaced copies before it goes. A copy of nothing holds nothing.
    if (copy.draws.empty() && onlyDraws(copy)) return judgeByDraws(copy, {});
    const std::vector<NewDraw> held = historyDraws();
    // The usual case, the text a change overwrites: its draws lead the history's.
    if (onlyDraws(copy) && copy.draws.size() <= held.size() &&
        std::equal(copy.draws.begin(), copy.draws.end(), held.begin())) {
        CopyVerdict verdict;
        verdict.heldWhole = true;
        return verdict;
    }
    CopyVerdict verdict =
        judgeByDraws(copy, held, drawsRemovedAfter(history, copy.change), alsoHeld);
    if (!verdict.absorbed && absorbedByNumber(copy, history)) return {};
    return verdict;
}

CopyVerdict judgeByDraws(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                         const std::vector<NewDraw>& removed,
                         const std::vector<NewDraw>& alsoHeld) {
    const std::set<DrawKey> held = drawKeys(draws);
    const std::set<DrawKey> elsewhere = drawKeys(alsoHeld);
    const std::set<DrawKey> gone = drawKeys(removed);
    CopyVerdict verdict;
    // Every draw of the copy, those past the limit too, and each once: a line given twice is
    // one draw, and a draw past the limit the history holds is not lacking.
    std::vector<NewDraw> all = copy.draws;
    all.insert(all.end(), copy.beyond.begin(), copy.beyond.end());
    std::vector<NewDraw> lacking;
    for (const NewDraw& draw : drawsNotAmong(all)) {
        const DrawKey key{draw.issue, draw.digits};
        if (held.contains(key) || elsewhere.contains(key)) continue;
        (gone.contains(key) ? verdict.removed : lacking).push_back(draw);
    }
    verdict.lacking = int(lacking.size());
    std::tie(verdict.firstLacking, verdict.lastLacking) = issueRange(lacking);
    // Every line of it a draw the history holds.
    verdict.absorbed = verdict.lacking == 0 && copy.unreadable == 0 && !copy.oversized;
    verdict.heldWhole = verdict.absorbed && std::ranges::all_of(all, [&held](const NewDraw& draw) {
                            return held.contains({draw.issue, draw.digits});
                        });
    if (verdict.lacking == 0) return verdict;
    verdict.historyDraws = int(held.size());
    // A whole read of the copy takes its first 4096 draws alone.
    const std::set<DrawKey> read = drawKeys(copy.draws);
    verdict.historyOnly = int(
        std::ranges::count_if(held, [&read](const DrawKey& key) { return !read.contains(key); }));
    std::vector<NewDraw> together = draws;
    together.insert(together.end(), alsoHeld.begin(), alsoHeld.end());
    drawsTogether(copy, together, gone, verdict);
    return verdict;
}

CopyVerdict judgeDatabaseCopy(Database& db, Database& history, std::optional<DrawsCopy>* copy) {
    *copy = databaseDraws(db);
    if (!*copy) {
        CopyVerdict nothing;
        nothing.heldWhole = true;
        return nothing;
    }
    return judgeCopy(**copy, history, [&history] { return databaseDrawsOnly(history); });
}

QByteArray historyTextBytes(const std::vector<NewDraw>& draws) {
    QString text;
    for (const NewDraw& draw : draws)
        text += historyTextLine(draw.issue, draw.digits) + QStringLiteral("\r\n");
    return toGbk(text);
}

QString freeStampedPath(const QString& folder, const QString& stem, const QString& besides) {
    const QString stamped = QDir(folder).filePath(
        stem + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stamped + QStringLiteral(".TXT");
    for (int n = 2;
         candidate == besides || QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
         ++n)
        candidate = stamped + QStringLiteral("-%1.TXT").arg(n);
    return candidate;
}

bool isStampedName(const QString& name, const QString& stem) {
    static const QRegularExpression stamp(
        QStringLiteral("^[0-9]{8}-[0-9]{6}(-[1-9][0-9]*)?\\.TXT$"));
    return name.startsWith(stem) && stamp.match(name.mid(stem.size())).hasMatch();
}

QString keptDrawsPath(const QString& folder, const QString& user, const QString& besides) {
    return freeStampedPath(folder, keptStem(user), besides);
}

QString longestKeptDrawsName(const QString& user) {
    return keptStem(user) + QStringLiteral("20991231-235959-99.TXT");
}

namespace {

QString refusedKeep(const DrawsCopy& copy, const QString& kept, const QString& reason) {
    return QStringLiteral("%1中有现在的历史号码中没有的历史号码，未能另存为 %2，因此保持原样：%3")
        .arg(describeCopy(copy), shownPath(kept), reason);
}

// Makes the kept file (and, for a text whose draws went into it with lines that are no draws,
// moves the text to `original`); the reason it failed, and then nothing is left changed.
QString makeKeptFiles(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& kept,
                      const QString& original, const QString& user, bool textStays) {
    const bool together = !verdict.together.empty();
    if (!together && textStays) return copyFileFailure(copy.path, kept);
    if (!together && copy.kind != DrawsCopy::Kind::FilterCopy) {
        const QString failure = moveStepFailure(copy.path, kept);
        if (failure.isEmpty()) followMovedFile(user, copy.path, kept);
        return failure;
    }
    // A kept file of these draws made before (kept empty) is taken as it is.
    const QString failure =
        kept.isEmpty()
            ? QString()
            : saveFileFailure(kept, historyTextBytes(together ? verdict.together : copy.draws));
    if (!failure.isEmpty() || !isText(copy)) return failure;
    // Every draw of the text is in the file kept: it goes, as a renamed one would, or, where
    // it has lines that are no draws, is kept as it is beside it. One that holds draws the user
    // removed, which the kept file leaves out, goes among the replaced copies.
    if (original.isEmpty()) {
        try {
            if (!verdict.removed.empty()) putAmongReplaced(copy, user);
        } catch (const DbError& error) {
            if (!kept.isEmpty()) removeFile(kept);
            return error.message();
        }
        removeFile(copy.path);
        return QString();
    }
    const QString moved = moveStepFailure(copy.path, original);
    if (!moved.isEmpty() && !kept.isEmpty()) removeFile(kept);
    return moved;
}

}  // namespace

QString keepCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user,
                 bool textStays) {
    const bool together = !verdict.together.empty();
    const QString folder = QFileInfo(copy.path).absolutePath();
    if (alreadyKept(copy, verdict, folder, user)) {
        // The draws the user removed, which no kept file need hold, go among the replaced copies.
        if (!verdict.removed.empty()) putAmongReplaced(copy, user);
        if (isText(copy)) removeFile(copy.path);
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
    // A text with lines that are no draws is kept as it is beside its draws kept with the
    // history's; its move comes last, and the notice is told where it was made.
    const bool textBeside = together && isText(copy) && !copy.skipped.isEmpty();
    const QString madeBefore = textBeside ? keptHolding(verdict.together, folder, user) : QString();
    const QString kept = madeBefore.isEmpty() ? keptDrawsPath(folder, user) : madeBefore;
    const QString original = textBeside ? keptDrawsPath(folder, user, kept) : QString();
    const QString notice = keptText(copy, verdict, kept, original, user);
    try {
        // A process ended between the two files leaves the draws kept and the text in place:
        // the kept file is then told as the only one made.
        if (textBeside)
            storeKeptNotice(user, kept, keptText(copy, verdict, kept, QString(), user), original);
        storeKeptNotice(user, textBeside ? original : kept, notice);
    } catch (const DbError& error) {
        forgetKeptNotice(user, kept);
        throw DbError(refusedKeep(copy, kept, error.message()));
    }
    if (const QString failure = makeKeptFiles(
            copy, verdict, madeBefore.isEmpty() ? kept : QString(), original, user, textStays);
        !failure.isEmpty()) {
        forgetKeptNotice(user, kept);
        if (textBeside) forgetKeptNotice(user, original);
        throw DbError(refusedKeep(copy, kept, failure));
    }
    if (textBeside) forgetKeptNotice(user, kept);
    return notice;
}

void tellKept(const QString& notice) {
    if (notice.isEmpty()) return;
    ui().message(notice, QString(), MsgIcon::Warning, MsgButtons::Ok);
    forgetShownNotices(g.CurrentUser, notice);
}
