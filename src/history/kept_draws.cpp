#include "history/kept_draws.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <set>
#include <utility>

#include "desktop/ui_service.h"
#include "history/draws_change.h"
#include "history/history_text.h"
#include "storage/database.h"
#include "storage/shown_name.h"
#include "storage/text_file.h"

namespace {

using DrawKey = std::pair<int32_t, DrawTriple>;

QString keptStem(const QString& user) { return user + QStringLiteral(" 保留 "); }

QStringList textLines(const std::vector<NewDraw>& draws) {
    QStringList lines;
    lines.reserve(int(draws.size()));
    for (const NewDraw& draw : draws) lines << historyTextLine(draw.issue, draw.digits);
    return lines;
}

QString keptText(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& kept) {
    const QString shown = shownPath(kept);
    const QString what =
        verdict.lacking > 0
            ? QStringLiteral("%1中有 %2 期历史号码是现在的历史号码中没有的")
                  .arg(describeCopy(copy))
                  .arg(verdict.lacking)
            : QStringLiteral("%1中有现在的历史号码中没有的内容").arg(describeCopy(copy));
    if (copy.kind == DrawsCopy::Kind::ReadFile)
        return what +
               QStringLiteral("，这个文本保持原样；如需要，请用“读取历史”整体读取历史号码文本 %1。")
                   .arg(shown);
    return what + QStringLiteral("，已另存为 %1；如需要，请用“读取历史”整体读取历史号码文本 %1。")
                      .arg(shown);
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
    verdict.absorbed = verdict.lacking == 0 && copy.unreadable == 0 && !copy.oversized;
    return verdict;
}

CopyVerdict judgeDatabaseCopy(Database& db, Database& history, std::optional<DrawsCopy>* copy) {
    DrawsCopy numberOnly;
    numberOnly.change = drawsChangeNumber(db);
    numberOnly.numbered = true;
    if (absorbedByNumber(numberOnly, history)) return {};
    *copy = databaseDraws(db);
    if (!*copy) return {};
    return judgeCopy(**copy, history, [&history] {
        const std::optional<DrawsCopy> held = databaseDraws(history);
        return held ? held->draws : std::vector<NewDraw>{};
    });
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
    if (copy.kind == DrawsCopy::Kind::ReadFile) return keptText(copy, verdict, copy.path);
    const QString kept = keptDrawsPath(QFileInfo(copy.path).absolutePath(), user);
    QString failure;
    if (copy.kind == DrawsCopy::Kind::FilterCopy) {
        QString text;
        for (const QString& line : textLines(copy.draws)) text += line + QStringLiteral("\r\n");
        failure = saveFileFailure(kept, toGbk(text));
    } else {
        failure = moveStepFailure(copy.path, kept);
    }
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("%1中有现在的历史号码中没有的历史号码，未能另存为 %2，"
                                     "因此保持原样：%3")
                          .arg(describeCopy(copy), shownPath(kept), failure));
    return keptText(copy, verdict, kept);
}

void tellKept(const QString& notice) {
    ui().message(notice, QString(), MsgIcon::Warning, MsgButtons::Ok);
}
