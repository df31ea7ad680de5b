#pragma once
// Automatic bounds from a period pick: which draws a period means, which pages a period list
// serves, and what each page's boxes receive in the search mode the frame shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "workbench/conditions/page_table.h"

class Database;
class QLineEdit;

// The search mode as the options show it at the pick. The range option itself is never read:
// whatever is neither list nor band search is range search, also with no option selected.
enum class BoundSearch { Range, Band, List };
BoundSearch boundSearch(bool listOption, bool bandOption);

// The start index of a period (the draws with a greater Idx count): 0 for period 0, otherwise
// drawCount - period, negative (every draw) when the period is longer than the history.
int16_t periodStart(int period, int drawCount);

// The pages a pick in Combo1(index) fills, in fill order: the page of its own list, every page
// for the all-pages list (the units-digit page second), none for a list without a page.
std::vector<const ConditionPage*> pagesOfPeriodList(int index);

// What a pick reads from the window.
struct BoundPick {
    BoundSearch search = BoundSearch::Range;
    int period = 0;                  // the picked item's data: 0 every draw, N the last N
    std::optional<int16_t> percent;  // band percentage; none: both band bounds are the mean
};

// One text box of a page, by item of the page's box array.
using PageBox = std::function<QLineEdit&(const ConditionPage& page, int item)>;

// Fills the pages' boxes one page after another over the pick's draws: the low and high boxes
// in range and band search (only where the low box is enabled), the list box in list search
// with the count read from the page's own count box. A page whose count does not fit a 16-bit
// count keeps its boxes and is returned; the other pages are filled all the same. A failing
// read leaves its page's boxes as they were. The scratch writes of a pick make one commit;
// refused, they leave the boxes filled and the user is told once.
std::vector<const ConditionPage*> fillPeriodBounds(Database& history,
                                                   const std::vector<const ConditionPage*>& pages,
                                                   const BoundPick& pick, int drawCount,
                                                   const PageBox& box);

// The boxes of a window's opening, over every draw: each page's low and high box (where the
// low box is enabled) with the smallest and largest value of its list column, and its list box
// where its count fits; the columns are read in one pass, and when that fails every box keeps
// its text. The scratch writes make one commit; refused, the user is told once.
void fillBoxesFromEveryDraw(Database& history, const PageBox& box);
