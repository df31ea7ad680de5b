/*
 * Carries a user's pick in a period list over to the bound fill. The click handler gathers the
 * search mode, the period and the percentage from the condition area into a BoundPick, and
 * fillPeriodBounds writes the results through a callback that looks up each box in the area. The
 * area is held by reference, so it must exist first and stay alive as long as picks can arrive.
 */
#include "workbench/conditions/bounds_handlers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "common/state.h"
#include "desktop/ui_service.h"
#include "workbench/conditions/bound_statistics.h"
#include "workbench/conditions/bounds_period.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/workbench_window.h"

AutomaticBounds::AutomaticBounds(ConditionArea& area) : area_(area) {
    for (int i = 0; i < kCombo1Count; ++i)
        // activated: the user's picks only, never the list's own filling.
        connect(&area_.Combo1(i), &QComboBox::activated, this,
                [this, i](int) { Combo1_Click(int16_t(i)); });
}

void AutomaticBounds::Combo1_Click(int16_t Index) {
    const std::vector<const ConditionPage*> pages = pagesOfPeriodList(Index);
    if (pages.empty() || !g.dbHistory) return;
    const QComboBox& list = area_.Combo1(Index);
    if (list.currentIndex() < 0) return;  // typed text names no period
    BoundPick pick;
    pick.search = boundSearch(area_.Option36().isChecked(), area_.Option21().isChecked());
    // The period is the item's data, not its caption; an item without data reads as 0, which means
    // every draw.
    pick.period = list.currentData().toInt();
    // Read in every mode, although only band search uses it.
    pick.percent = bandPercent(area_.Combo2().currentText());
    const std::vector<const ConditionPage*> skipped =
        fillPeriodBounds(*g.dbHistory, pages, pick, g.DrawCount,
                         [this](const ConditionPage& page, int item) -> QLineEdit& {
                             return area_.box(page, item);
                         });
    if (!skipped.empty()) ui().beep();
}

void registerAutomaticBounds() {
    registerWorkbenchPanel(WorkbenchPlace::ConditionArea,
                           [](GAgan& window, QWidget&) -> std::unique_ptr<WorkbenchPanel> {
                               ConditionArea* area = window.panel<ConditionArea>();
                               if (!area) return nullptr;
                               return std::make_unique<AutomaticBounds>(*area);
                           });
}
