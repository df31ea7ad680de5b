#include "workbench/conditions/bounds_period.h"

#include <QLineEdit>

#include "common/database.h"
#include "workbench/conditions/bound_fill.h"
#include "workbench/conditions/bound_statistics.h"

BoundSearch boundSearch(bool listOption, bool bandOption) {
    if (listOption) return BoundSearch::List;
    return bandOption ? BoundSearch::Band : BoundSearch::Range;
}

int16_t periodStart(int period, int drawCount) {
    // At most 4096 draws and 250 periods: the difference always fits.
    return period == 0 ? int16_t(0) : int16_t(drawCount - period);
}

std::vector<const ConditionPage*> pagesOfPeriodList(int index) {
    std::vector<const ConditionPage*> pages;
    if (index == kAllPagesCombo1) {
        // The page table runs in fill order: units-digit page second, omission span last.
        for (const ConditionPage& page : conditionPages()) pages.push_back(&page);
    } else if (const ConditionPage* page = pageOfCombo1(index)) {
        pages.push_back(page);
    }
    return pages;
}

namespace {

// One page's fill; false when its count does not fit.
bool fillPage(Database& history, const ConditionPage& page, const BoundPick& pick, int16_t fromIdx,
              const PageBox& box) {
    if (pick.search == BoundSearch::List) {
        const std::optional<int16_t> count = listCount(box(page, page.boxes.count).text());
        if (!count) return false;
        FillTopValues(history, *count, box(page, page.boxes.list), page.listColumn, fromIdx);
        return true;
    }
    FillColumnRange(history, pick.search == BoundSearch::Band, box(page, page.boxes.low),
                    box(page, page.boxes.high), page.rangeColumn, fromIdx, pick.percent);
    return true;
}

}  // namespace

std::vector<const ConditionPage*> fillPeriodBounds(Database& history,
                                                   const std::vector<const ConditionPage*>& pages,
                                                   const BoundPick& pick, int drawCount,
                                                   const PageBox& box) {
    const int16_t fromIdx = periodStart(pick.period, drawCount);
    std::vector<const ConditionPage*> skipped;
    // Each page's scratch rebuild becomes a savepoint of this one transaction, so a failing
    // page rolls back alone and the pick costs one commit.
    std::optional<Database::Transaction> transaction;
    try {
        transaction.emplace(history);
    } catch (const DbError&) {
        // Without it every page commits on its own.
    }
    for (const ConditionPage* page : pages)
        if (!fillPage(history, *page, pick, fromIdx, box)) skipped.push_back(page);
    try {
        if (transaction) transaction->commit();
    } catch (const DbError&) {
        // The boxes are written; the scratch table stays as it was before the pick.
    }
    return skipped;
}
