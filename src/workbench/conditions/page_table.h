#pragma once
// The condition pages of the workbench: one row per page with everything that differs from
// page to page. The condition page rule, the condition area's controls, the load fills and
// every later user of the pages (automatic bounds, integrated filter, export, condition sets,
// templates) work from this table; no page has code of its own beyond its value computation.
#include <QString>
#include <vector>

#include "workbench/conditions/page_row.h"

// Every page, in the order in which the load fills them.
const std::vector<ConditionPage>& conditionPages();

// The page of a button ("OptDs", -1) or array member ("Opt3c", 2); null when none.
const ConditionPage* findPage(const QString& button, int buttonIndex = -1);
// The page of a Check1 tick or of a Combo1 period list; null for an index without a page.
const ConditionPage* pageOfCheck1(int index);
const ConditionPage* pageOfCombo1(int index);

// The period list that serves every page at once.
constexpr int kAllPagesCombo1 = 20;
constexpr int kCombo1Count = 32;

// The Check1 ticks in index order (9 to 12 do not exist).
std::vector<int> check1Indexes();
