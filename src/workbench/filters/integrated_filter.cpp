/*
 * Runs several condition pages as one filter. Each page is counted through a callback supplied by
 * the caller, and one final statement compares the accumulated Errnum with the tolerance. The
 * small functions turn the two options into a counting mode and an outcome direction, which must
 * be used together for the result to be right.
 */
#include "workbench/filters/integrated_filter.h"

#include "common/numbers.h"
#include "storage/database.h"
#include "workbench/combination_table.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/conditions/page_table.h"

bool integratedCountsKeep(bool keepChosen, bool andChosen) {
    return keepChosen == andChosen ? keepChosen : !keepChosen;
}

bool integratedInverts(bool keepChosen, bool andChosen) { return keepChosen != andChosen; }

int integratedTolerance(bool toleranceOn, const QString& countText) {
    if (!toleranceOn) return 0;
    // Text such as "2.5" gives 2 and "3.5" gives 4, because halves go to the even number.
    return roundToInt16(leadingNumber(countText)).value_or(0);
}

std::vector<const ConditionPage*> integratedPages(const std::function<bool(int check1)>& ticked) {
    std::vector<const ConditionPage*> pages;
    for (int i : check1Indexes()) {
        if (!ticked(i)) continue;
        // A tick whose page has no value computation yet counts nothing.
        if (const ConditionPage* page = pageOfCheck1(i); page && page->available())
            pages.push_back(page);
    }
    return pages;
}

void runIntegratedFilter(Database& db, const QString& table, const IntegratedRun& run,
                         const PageCounter& count) {
    const QString t = combinationTableSql(table);
    const bool keep = integratedCountsKeep(run.keepChosen, run.andChosen);
    Database::Transaction transaction(db);
    // Errnum has to start at 0 because all pages of the run share it, and preunslt must be saved
    // before unslt changes below.
    db.run(QStringLiteral("UPDATE %1 SET [Errnum] = 0, [preunslt] = [unslt]").arg(t));
    DeferredValue values;
    for (const ConditionPage* page : run.pages)
        if (!count(*page, keep, values))
            throw DbError(
                QStringLiteral("多选参数整合过滤：“%1”的计数没有完成").arg(page->caption));
    values.store(db, table);
    // Only the rows that were in are decided here: an earlier filter's result stands.
    const QString outcome = integratedInverts(run.keepChosen, run.andChosen)
                                ? QStringLiteral("[Errnum] <= ?")
                                : QStringLiteral("[Errnum] > ?");
    // With a tolerance of 2, a plain pair takes out rows with a count of 3 or more, and a mixed
    // pair those with 2 or less.
    db.run(QStringLiteral("UPDATE %1 SET [unslt] = -1 WHERE [unslt] = 0 AND %2").arg(t, outcome),
           {integratedTolerance(run.toleranceOn, run.toleranceText)});
    transaction.commit();
}
