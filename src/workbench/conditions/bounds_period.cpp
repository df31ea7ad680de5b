/*
 * Decides which draws and which pages a fill covers and runs it page by page. A period pick goes
 * through fillPeriodBounds, which queries each page's column separately; a window's opening goes
 * through fillBoxesFromEveryDraw, which reads all the columns at once and then only formats them.
 * Both share one ScratchWrites over their whole loop and finish it after the last page.
 */
#include "workbench/conditions/bounds_period.h"

#include <QLineEdit>

#include "storage/database.h"
#include "workbench/conditions/bound_fill.h"
#include "workbench/conditions/bound_statistics.h"

BoundSearch boundSearch(bool listOption, bool bandOption) {
    if (listOption) return BoundSearch::List;
    return bandOption ? BoundSearch::Band : BoundSearch::Range;
}

// With 500 draws, period 30 starts at 470, so Idx 471 and above count; with 20 draws it starts at
// -10.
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
              const PageBox& box, ScratchWrites& scratch) {
    if (pick.search == BoundSearch::List) {
        // The count is checked before anything is written, so a text such as "40000" leaves both
        // the list box and the scratch table alone.
        const std::optional<int16_t> count = listCount(box(page, page.boxes.count).text());
        if (!count) return false;
        FillTopValues(history, *count, box(page, page.boxes.list), page.listColumn, fromIdx,
                      scratch);
        return true;
    }
    // Bounds come from rangeColumn here, while the window's opening takes them from listColumn.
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
    ScratchWrites scratch(history);
    for (const ConditionPage* page : pages)
        if (!fillPage(history, *page, pick, fromIdx, box, scratch)) skipped.push_back(page);
    scratch.finish();
    return skipped;
}

void fillBoxesFromEveryDraw(Database& history, const PageBox& box) {
    const std::vector<ConditionPage>& pages = conditionPages();
    QStringList columns;
    // The results come back in this order, which is what lets all[i] belong to pages[i] below.
    for (const ConditionPage& page : pages) columns << page.listColumn;
    std::vector<Frequencies> all;
    try {
        all = columnsFrequencies(history, columns, 0);  // every page's column in one pass
    } catch (const DbError&) {
        return;  // the boxes keep their texts
    }
    ScratchWrites scratch(history);
    for (size_t i = 0; i < pages.size(); ++i) {
        const ConditionPage& page = pages[i];
        showBounds(box(page, page.boxes.low), box(page, page.boxes.high),
                   boundsOf(all[i], false, std::nullopt));
        // A count that does not fit skips only the list and the scratch write; the page's bounds
        // are already shown, and the caller is not told.
        if (const auto count = listCount(box(page, page.boxes.count).text())) {
            showList(box(page, page.boxes.list), topValuesText(all[i], *count));
            // Each store replaces the whole table, so after the loop it holds the last stored
            // page.
            scratch.store(all[i]);
        }
    }
    scratch.finish();
}
