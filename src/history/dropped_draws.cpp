#include "history/dropped_draws.h"

#include "history/keeping/copy_verdict.h"
#include "history/keeping/kept_draws.h"
#include "history/keeping/kept_notices.h"
#include "history/keeping/replaced_copies.h"
#include "history/keeping/replaced_tidy.h"
#include "storage/database.h"
#include "storage/shown_name.h"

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

QString droppedDrawsText(const QString& change, const std::vector<NewDraw>& dropped,
                         const std::vector<NewDraw>& before, const std::vector<NewDraw>& after,
                         const QString& user) {
    const QString what = change + QStringLiteral("，原来的历史号码中有 %1 期").arg(dropped.size()) +
                         lackingText(dropped, after, QStringLiteral("不在现在的历史号码中"),
                                     QStringLiteral("现在的历史号码"), QStringLiteral("原来")) +
                         QStringLiteral("。");
    const DrawKeys history = drawKeysOf(after);
    QString holding;
    try {
        tidyReplacedCopies(user, history);
        holding = replacedOrKeptFileHolding(user, drawKeysOf(dropped));
        if (holding.isEmpty()) holding = putDrawsAmongReplaced(before, user, history);
    } catch (const DbError& error) {
        return what +
               QStringLiteral("这 %1 期未能另存：%2").arg(dropped.size()).arg(error.message());
    }
    const QString told =
        what + QStringLiteral("这 %1 期保存在 %2 中。").arg(dropped.size()).arg(shownPath(holding));
    // The change stands whether or not the settings take the notice: the box still tells it now.
    try {
        storeKeptNotice(user, holding, told);
    } catch (const DbError&) {
    }
    return told;
}
