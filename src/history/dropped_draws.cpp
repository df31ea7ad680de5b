#include "history/dropped_draws.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

#include "desktop/ui_service.h"
#include "history/keeping/copy_verdict.h"
#include "history/keeping/draws_copies.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "history/keeping/replaced_tidy.h"
#include "storage/database.h"
#include "storage/shown_name.h"

namespace {

// One row a box owed: the change, the box's title, and the history's draws before the change,
// a line "<issue> <digits>" each, which tell at any later time which draws the history lacks.
const QString kDroppedTable = QStringLiteral("DroppedDraws");

struct StoredDrop {
    qint64 row = 0;
    QString change;
    QString title;
    std::vector<NewDraw> before;
};

// The draws before a change, kept as the history text's lines (LF between them), so that they
// are written and read back by the text's own rules.
QString drawsLines(const std::vector<NewDraw>& draws) {
    return historyTextLinesOf(draws).join(QLatin1Char('\n'));
}

std::vector<NewDraw> drawsOfLines(const QString& text) {
    return everyDraw(parseWholeHistory(text.split(QLatin1Char('\n'))));
}

std::vector<StoredDrop> storedDrops(Database& history) {
    std::vector<StoredDrop> drops;
    QSqlQuery q = history.exec(
        QStringLiteral("SELECT rowid, [Change], [Title], [Before] FROM [%1] ORDER BY rowid")
            .arg(kDroppedTable));
    while (q.next())
        drops.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                         drawsOfLines(q.value(3).toString())});
    return drops;
}

// The box answered is dropped, the last one with its table, in one commit. Where that is
// refused, the player hears that the box comes again at the next start.
void forgetDrop(Database& history, qint64 row) {
    try {
        Database::Transaction transaction(history);
        history.run(QStringLiteral("DELETE FROM [%1] WHERE rowid = ?").arg(kDroppedTable), {row});
        if (history.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(kDroppedTable))
                .toLongLong() == 0)
            history.run(QStringLiteral("DROP TABLE [%1]").arg(kDroppedTable));
        transaction.commit();
    } catch (const DbError& error) {
        ui().message(
            QStringLiteral("历史数据库未能写入，磁盘可能已满或只读；刚才的提示下次打开本用户"
                           "的历史号码时会再显示一次。\n") +
                error.message(),
            QStringLiteral("数据库错误"), MsgIcon::Warning);
    }
}

// Whether typing the draws again, one after another, gives them back: the entry gives each the
// issue after the history's last.
bool typedBack(std::vector<NewDraw> dropped, const std::vector<NewDraw>& history) {
    if (history.empty()) return false;
    std::ranges::sort(dropped, {}, &NewDraw::issue);
    int32_t issue = history.back().issue;
    for (const NewDraw& draw : dropped)
        if (draw.issue != (issue = nextIssue(issue))) return false;
    return true;
}

// How the dropped draws come back from the file that holds them, a file the program keeps in
// place (a replaced copy, a kept file): an append read takes from it the draws above the
// history's last issue; a whole read takes its first 4096 draws in place of the history's, and
// asks first whether to rename the history text where one stands. Nothing where neither brings
// them all back.
QString wayBackText(const std::vector<NewDraw>& dropped, const std::vector<NewDraw>& history,
                    const QString& holding, const QString& user) {
    const std::optional<QStringList> lines = historyTextFileLines(holding);
    if (!lines) return QString();
    const ParsedHistory parsed = parseWholeHistory(*lines);
    const int count = int(dropped.size());
    if (appendBringsBack(everyDraw(parsed), history, dropped))
        return QStringLiteral(
                   "要读回这 %1 期，请用“历史管理”中的“追加读取历史号码文本”读取这个文本")
                   .arg(count) +
               (typedBack(dropped, history)
                    ? QStringLiteral("，或者依次重新输入这 %1 期的号码").arg(count)
                    : QString()) +
               QStringLiteral("。");
    if (!drawsNotAmong(dropped, parsed.draws).empty()) return QString();
    const QString note =
        QFileInfo(userHistoryTextPath(user)).exists() ? renameQuestionNote(user) : QString();
    return QStringLiteral(
               "要读回这 %1 期，可用“历史管理”中的“整体读取历史号码文本”选择这个文本整体读取%2，"
               "但这会以其中的历史号码代替现在的历史号码。")
        .arg(count)
        .arg(note);
}

// Where the dropped draws are once the replaced copies are tidied.
struct DropHolder {
    QString path;     // the file that holds them; empty where none could be made
    QString failure;  // then why
};

// Tidies the replaced copies for the history `after` holds, then finds the file that holds the
// dropped draws: a replaced copy or a kept file of the user's, else a replaced copy of `before`
// put there now. Looked for after the tidy, so that the file named still stands.
DropHolder holdDroppedDraws(const std::vector<NewDraw>& dropped, const std::vector<NewDraw>& before,
                            const std::vector<NewDraw>& after, const QString& user) {
    const DrawKeys history = drawKeysOf(after);
    try {
        tidyReplacedCopies(user, history);
        const QString holding = replacedOrKeptFileHolding(user, drawKeysOf(dropped));
        return {holding.isEmpty() ? putDrawsAmongReplaced(before, user, history) : holding, {}};
    } catch (const DbError& error) {
        return {QString(), error.message()};
    }
}

// The box: how many draws the history (`after`) lacks, which, the file that holds them and how
// they come back, or why no file holds them.
QString droppedDrawsText(const QString& change, const std::vector<NewDraw>& dropped,
                         const std::vector<NewDraw>& after, const DropHolder& holder,
                         const QString& user) {
    const QString what = change + QStringLiteral("，原来的历史号码中有 %1 期").arg(dropped.size()) +
                         lackingText(dropped, after, QStringLiteral("不在现在的历史号码中"),
                                     QStringLiteral("现在的历史号码"), QStringLiteral("原来")) +
                         QStringLiteral("。");
    if (holder.path.isEmpty())
        return what +
               QStringLiteral("这 %1 期未能另存：%2").arg(dropped.size()).arg(holder.failure);
    return what +
           QStringLiteral("这 %1 期保存在 %2 中。")
               .arg(dropped.size())
               .arg(shownPath(holder.path)) +
           wayBackText(dropped, after, holder.path, user);
}

}  // namespace

QString lackingText(const std::vector<NewDraw>& lacking, const std::vector<NewDraw>& held,
                    const QString& notIn, const QString& heldName, const QString& otherName) {
    std::vector<NewDraw> others;
    const std::vector<IssueClash> clashes = issueClashes(lacking, held, &others);
    if (clashes.empty()) {
        const auto [first, last] = issueRange(lacking);
        return issueSpan(first, last) + notIn;
    }
    const auto [first, last] = issueRange(others);
    return notIn + QStringLiteral("，") +
           clashesText(clashes, int(others.size()), first, last, heldName, otherName);
}

void storeDroppedDraws(Database& history, const QString& change, const QString& title,
                       const std::vector<NewDraw>& before, const std::vector<NewDraw>& after) {
    if (drawsNotAmong(before, after).empty()) return;
    history.run(QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS [%1] ([Change] TEXT, [Title] TEXT, [Before] TEXT)")
                    .arg(kDroppedTable));
    history.run(QStringLiteral("INSERT INTO [%1] ([Change], [Title], [Before]) VALUES (?, ?, ?)")
                    .arg(kDroppedTable),
                {change, title, drawsLines(before)});
}

void tellDroppedDraws(Database& history, const QString& user) {
    std::vector<StoredDrop> drops;
    std::vector<NewDraw> now;
    try {
        if (!history.hasTable(kDroppedTable)) return;
        drops = storedDrops(history);
        now = databaseDrawsOnly(history);
    } catch (const DbError&) {
        return;  // told at the next start
    }
    for (const StoredDrop& drop : drops) {
        const std::vector<NewDraw> dropped = drawsNotAmong(drop.before, now);
        if (dropped.empty()) {
            forgetDrop(history, drop.row);
            continue;
        }
        const DropHolder holder = holdDroppedDraws(dropped, drop.before, now, user);
        const QString box = droppedDrawsText(drop.change, dropped, now, holder, user);
        // A box that names no file stays stored until one names it.
        if (answeredNoticeBox(box, drop.title, MsgIcon::Warning) && !holder.path.isEmpty())
            forgetDrop(history, drop.row);
    }
}
