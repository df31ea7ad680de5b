#include "history/kept_draws.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>
#include <utility>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/draws_change.h"
#include "history/history_text.h"
#include "history/history_text_record.h"
#include "history/kept_notices.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

using DrawKey = std::pair<int32_t, DrawTriple>;

// A notice lists this many clashing issues at most.
constexpr int kClashesNamed = 5;

QString keptStem(const QString& user) { return user + QStringLiteral(" 保留 "); }

bool isText(const DrawsCopy& copy) {
    return copy.kind == DrawsCopy::Kind::HistoryText || copy.kind == DrawsCopy::Kind::StagedText;
}

// Whether the copy holds draws and nothing else: only then can another text stand for it.
bool onlyDraws(const DrawsCopy& copy) {
    return copy.unreadable == 0 && copy.beyondLimit == 0 && !copy.oversized;
}

QByteArray textBytes(const std::vector<NewDraw>& draws, const QStringList& after = {}) {
    QString text;
    for (const NewDraw& draw : draws)
        text += historyTextLine(draw.issue, draw.digits) + QStringLiteral("\r\n");
    for (const QString& line : after) text += line + QStringLiteral("\r\n");
    return toGbk(text);
}

QString digitsText(const DrawTriple& digits) {
    return QString::number(digits[0]) + QString::number(digits[1]) + QString::number(digits[2]);
}

// The history's draws and the copy's by issue into the verdict, or the issues they give two
// digit sets; nothing where either gives an issue twice or none, or the copy holds more than
// can be written along.
void drawsTogether(const DrawsCopy& copy, const std::vector<NewDraw>& draws, CopyVerdict& verdict) {
    // Lines that are no draws go along at the end, where a read passes over them: a text's.
    if (copy.beyondLimit > 0 || copy.oversized || copy.unreadable != copy.skipped.size()) return;
    std::map<int32_t, DrawTriple> byIssue;
    for (const NewDraw& draw : draws)
        if (draw.issue <= 0 || !byIssue.emplace(draw.issue, draw.digits).second) return;
    std::set<int32_t> seen;
    std::vector<IssueClash> clashes;
    for (const NewDraw& draw : copy.draws) {
        if (draw.issue <= 0 || !seen.insert(draw.issue).second) return;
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
QString renameNote(const QString& kept, const QString& user) {
    const QString folder = QFileInfo(kept).absolutePath();
    const QString text = QDir(folder).filePath(historyTextName(user));
    if (folder != QFileInfo(userHistoryTextPath(user)).absolutePath() && !QFileInfo::exists(text))
        return QString();
    return QStringLiteral("（读取时如问是否将同一文件夹中的 %1 改名，请点“确定”，再读取一次）")
        .arg(shownName(historyTextName(user)));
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
    return QStringLiteral("其中有 %1 期的号码与现在的历史号码不同（%2），请核对后再读取。")
        .arg(verdict.clashes.size())
        .arg(named.join(QStringLiteral("；")));
}

QString keptText(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& kept,
                 const QString& user) {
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
                   "文本，即可读回这 %2 期历史号码%3。")
                   .arg(shownPath(kept))
                   .arg(verdict.together.size())
                   .arg(renameNote(kept, user)) +
               (copy.skipped.isEmpty()
                    ? QString()
                    : QStringLiteral("原文本中 %1 行不是历史号码，放在该文本最后。")
                          .arg(copy.skipped.size()));
    if (!verdict.clashes.empty()) return what + where + QStringLiteral("。") + clashText(verdict);
    return what + where +
           QStringLiteral("。如需要，请用“读取历史”整体读取这个文本%1。")
               .arg(renameNote(kept, user));
}

// Whether a file name is one keptDrawsPath gives the user, "<user> 保留 yyyyMMdd-HHmmss.TXT" or
// "…-N.TXT": compared as it is, so that a name holding "[", "*" or "?" takes no other user's.
bool isOwnKeptName(const QString& name, const QString& user) {
    static const QRegularExpression stamp(
        QStringLiteral("^[0-9]{8}-[0-9]{6}(-[1-9][0-9]*)?\\.TXT$"));
    const QString stem = keptStem(user);
    return name.startsWith(stem) && stamp.match(name.mid(stem.size())).hasMatch();
}

// A file of the user's kept before in the folder that holds every draw of the copy.
bool alreadyKept(const DrawsCopy& copy, const QString& folder, const QString& user) {
    if (!onlyDraws(copy)) return false;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("* 保留 *")}, QDir::Files)) {
        if (!isOwnKeptName(name, user)) continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).size() > kMaxHistoryTextBytes) continue;
        const std::optional<QStringList> lines = readGbkLines(path);
        if (lines && judgeByDraws(copy, parseWholeHistory(*lines).draws).lacking == 0) return true;
    }
    return false;
}

bool absorbedByNumber(const DrawsCopy& copy, Database& history) {
    return copy.numbered && heldDrawsChange(history, copy.change);
}

}  // namespace

CopyVerdict judgeCopy(const DrawsCopy& copy, Database& history,
                      const std::function<std::vector<NewDraw>()>& historyDraws) {
    if (absorbedByNumber(copy, history)) return {};
    return judgeByDraws(copy, historyDraws());
}

CopyVerdict judgeByDraws(const DrawsCopy& copy, const std::vector<NewDraw>& draws) {
    std::set<DrawKey> held;
    for (const NewDraw& draw : draws) held.insert({draw.issue, draw.digits});
    CopyVerdict verdict;
    verdict.lacking = copy.beyondLimit;
    for (const NewDraw& draw : copy.draws)
        if (!held.contains({draw.issue, draw.digits})) ++verdict.lacking;
    verdict.absorbed = verdict.lacking == 0 && onlyDraws(copy);
    if (verdict.lacking > 0) drawsTogether(copy, draws, verdict);
    return verdict;
}

CopyVerdict judgeDatabaseCopy(Database& db, Database& history, std::optional<DrawsCopy>* copy) {
    DrawsCopy numberOnly;
    numberOnly.change = drawsChangeNumber(db);
    numberOnly.numbered = true;
    if (absorbedByNumber(numberOnly, history)) return {};
    *copy = databaseDraws(db);
    if (!*copy) return {};
    return judgeCopy(**copy, history, [&history] { return databaseDrawsOnly(history); });
}

QString keptDrawsPath(const QString& folder, const QString& user) {
    const QString stem = QDir(folder).filePath(
        keptStem(user) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stem + QStringLiteral(".TXT");
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = stem + QStringLiteral("-%1.TXT").arg(n);
    return candidate;
}

QString longestKeptDrawsName(const QString& user) {
    return keptStem(user) + QStringLiteral("20991231-235959-99.TXT");
}

QString keepCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user) {
    const bool together = !verdict.together.empty();
    const QString folder = QFileInfo(copy.path).absolutePath();
    if (alreadyKept(copy, folder, user)) {
        if (isText(copy)) removeFile(copy.path);
        return QString();
    }
    if (copy.kind == DrawsCopy::Kind::ReadFile && !together) {
        const QString notice = keptText(copy, verdict, copy.path, user);
        storeKeptNotice(user, copy.path, notice);
        return notice;
    }
    const QString kept = keptDrawsPath(folder, user);
    const QString notice = keptText(copy, verdict, kept, user);
    storeKeptNotice(user, kept, notice);
    QString failure;
    if (together || copy.kind == DrawsCopy::Kind::FilterCopy) {
        failure = saveFileFailure(
            kept, together ? textBytes(verdict.together, copy.skipped) : textBytes(copy.draws));
        // Every draw of the text is in the file kept: it goes, as a renamed one would.
        if (failure.isEmpty() && isText(copy)) removeFile(copy.path);
    } else {
        failure = moveStepFailure(copy.path, kept);
        if (failure.isEmpty()) followMovedFile(user, copy.path, kept);
    }
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("%1中有现在的历史号码中没有的历史号码，未能另存为 %2，"
                                     "因此保持原样：%3")
                          .arg(describeCopy(copy), shownPath(kept), failure));
    return notice;
}

void tellKept(const QString& notice) {
    if (notice.isEmpty()) return;
    ui().message(notice, QString(), MsgIcon::Warning, MsgButtons::Ok);
    forgetShownNotices(g.CurrentUser, notice);
}
