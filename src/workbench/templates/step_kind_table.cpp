/*
 * Maps the number of a template step's kind to the fields it stores, the operation that replays it
 * and a test for whether a window offers that operation. Recording takes the pending kind from the
 * window state, appends a row and fills in the fields the table names for that kind; loading puts
 * a stored row back into the window. The condition-set kind takes its own path in both directions,
 * because its values live in the ConditionArea controls, while the other kinds go through a
 * SuperFilterStep and the window state.
 */
#include "workbench/templates/step_kind_table.h"

#include <array>

#include "storage/database.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/integrated_step.h"
#include "workbench/filters/super_filter_executors.h"
#include "workbench/templates/condition_set_controls.h"
#include "workbench/templates/template_steps.h"
#include "workbench/workbench_window.h"

namespace {

// For the rows whose operation does not depend on the window it is asked about.
bool always(const GAgan&) { return true; }

// The window has the operation when a later subsystem filled its named method's slot.
template <auto Slot>
bool slotSet(const GAgan&) {
    // Slot is a pointer to a member of WorkbenchMethods, so each instance tests one slot and still
    // fits the plain function pointer in the table. An empty slot gives false.
    return bool(workbenchMethods().*Slot);
}

template <void (GAgan::*Method)()>
void call(GAgan& window) {
    (window.*Method)();
}

// Option25up serves three kinds, told apart by Index: 0 for StepRestrainNumbers, 1 for
// StepGenerateNumbers and 2 for StepKeepNumbers. The index is a template argument because run
// takes nothing but the window.
template <int16_t Index>
void numberFilter(GAgan& window) {
    window.Option25up(Index);
}

// Both panels are needed: the step's values are restored into the ConditionArea, and the filter is
// started through the IntegratedFilterPanel.
bool integratedAvailable(const GAgan& window) {
    return window.panel<ConditionArea>() && window.panel<IntegratedFilterPanel>();
}

void integratedFilter(GAgan& window) {
    // The panel pointer is used unchecked, so integratedAvailable must have returned true for this
    // window first.
    window.panel<IntegratedFilterPanel>()->Option29_MouseDown(1, 0, 0, 0);
}

void invertLast(GAgan& window) { window.Command3_MouseUp(1, 0, 0, 0); }
void invertAll(GAgan& window) { window.Command2_MouseUp(1, 0, 0, 0); }

using M = WorkbenchMethods;
using D = StepDescription;
using F = StepFields;

// clang-format off
const std::array<TemplateStepKind, 18> kKinds = {{
    {.kind = StepIntegratedFilter, .fields = F::ConditionSet,
     .run = integratedFilter, .available = integratedAvailable,
     .description = D::ConditionSet},
    {.kind = StepInvertLast, .fields = F::None,
     .run = invertLast, .available = always,
     .control = "Command3", .description = D::Button},
    {.kind = StepInvertAll, .fields = F::None,
     .run = invertAll, .available = always,
     .control = "Command2", .description = D::Button},
    {.kind = StepHistoryOddEven, .fields = F::Count,
     .run = call<&GAgan::Option2up>, .available = slotSet<&M::Option2up>,
     .control = "Option2", .description = D::HistoryCount},
    {.kind = StepHistoryExact, .fields = F::Count,
     .run = call<&GAgan::Option27up>, .available = slotSet<&M::Option27up>},
    {.kind = StepHistorySame6, .fields = F::Count,
     .run = call<&GAgan::Option28up>, .available = slotSet<&M::Option28up>},
    {.kind = StepHistorySame5, .fields = F::Count,
     .run = call<&GAgan::Option26up>, .available = slotSet<&M::Option26up>},
    {.kind = StepHistorySame4, .fields = F::Count,
     .run = call<&GAgan::Option5up>, .available = slotSet<&M::Option5up>},
    {.kind = StepHistorySame3, .fields = F::Count,
     .run = call<&GAgan::Option6up>, .available = slotSet<&M::Option6up>,
     .control = "Option6", .description = D::HistoryCount},
    {.kind = StepHistorySame2, .fields = F::Count,
     .run = call<&GAgan::Option7up>, .available = slotSet<&M::Option7up>,
     .control = "Option7", .description = D::HistoryCount},
    {.kind = StepRestrainNumbers, .fields = F::Numbers,
     .run = numberFilter<0>, .available = slotSet<&M::Option25up>,
     .control = "Option25(0)", .description = D::Numbers},
    {.kind = StepGenerateNumbers, .fields = F::Numbers,
     .run = numberFilter<1>, .available = slotSet<&M::Option25up>,
     .control = "Option25(1)", .description = D::Numbers},
    {.kind = StepKeepNumbers, .fields = F::Numbers,
     .run = numberFilter<2>, .available = slotSet<&M::Option25up>,
     .control = "Option25(2)", .description = D::Numbers},
    {.kind = StepRestrainGroups, .fields = F::Groups,
     .run = call<&GAgan::Option3up>, .available = slotSet<&M::Option3up>,
     .control = "Option3", .description = D::Groups},
    {.kind = StepKeepGroups, .fields = F::Groups,
     .run = call<&GAgan::Option4up>, .available = slotSet<&M::Option4up>,
     .control = "Option4", .description = D::Groups},
    {.kind = StepHistoryBigSmall, .fields = F::Count,
     .run = call<&GAgan::Option8up>, .available = slotSet<&M::Option8up>,
     .control = "Option8", .description = D::HistoryCount},
    {.kind = StepHistorySameDigits, .fields = F::Count,
     .run = HistorySameDigitsFilter, .available = always,
     .control = "Option9", .description = D::HistoryCount},
    {.kind = StepTemplateSame, .fields = F::None,
     .run = call<&GAgan::Option43up>, .available = slotSet<&M::Option43up>,
     .control = "Option43", .description = D::Option, .needsOption43 = true},
}};
// clang-format on

}  // namespace

// The result points into a table that lasts as long as the program, so callers may keep it and
// must not delete it.
const TemplateStepKind* templateStepKind(int16_t kind) {
    for (const TemplateStepKind& entry : kKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

const TemplateStepKind* templateStepKindIn(int16_t kind, const GAgan& window) {
    const TemplateStepKind* entry = templateStepKind(kind);
    // Only rows marked needsOption43 depend on the window here: StepTemplateSame gives null where
    // hasOption43 is false. Whether the operation's slot is filled is a separate question,
    // answered by available.
    if (entry && entry->needsOption43 && !window.info().hasOption43) return nullptr;
    return entry;
}

void loadTemplateStep(GAgan& window, const TemplateStepKind& kind, const QSqlRecord& row) {
    if (kind.fields == StepFields::ConditionSet) {
        // In a window without a ConditionArea the step is passed over without an error.
        if (ConditionArea* area = window.panel<ConditionArea>())
            restoreConditionSetStep(*area, row);
        return;
    }
    SuperFilterStep step = superFilterStep(row);
    // The kind is taken from the table entry, so the step's number and the fields loaded for it
    // belong together.
    step.kind = kind.kind;
    loadSuperFilterStep(window, step, kind.fields);
}

int recordTemplateStep(GAgan& window) {
    Database& db = window.db();
    const int16_t kind = window.state().PendingStepKind;
    // The row and what the kind keeps in it commit together.
    Database::Transaction transaction(db);
    // The row must exist before the writers below run, since they fill it in and are given no step
    // number. A kind without a table entry is still appended and counted, but with no parameters
    // written.
    const int count = appendTemplateStep(db, kind);
    if (const TemplateStepKind* entry = templateStepKind(kind)) {
        if (entry->fields == StepFields::ConditionSet) {
            if (const ConditionArea* area = window.panel<ConditionArea>())
                writeIntegratedStep(db, readIntegratedStep(*area));
        } else {
            const SuperFilterStep step =
                stepFromState(kind, entry->fields, window.state(), !orderFree(window));
            writeStepParameters(db, step, entry->fields);
        }
    }
    // A DbError thrown earlier skips this commit, so no half-filled step stays in the template.
    transaction.commit();
    return count;
}

bool runSuperFilterStep(GAgan& window, const SuperFilterStep& step) {
    const TemplateStepKind* entry = templateStepKind(step.kind);
    // The check comes before the load, so false also means that the window state was not touched.
    // It does not ask available; that is left to the caller.
    if (!entry || entry->fields == StepFields::ConditionSet) return false;
    // The load must come first: run receives only the window and has no other way to get at the
    // step's values.
    loadSuperFilterStep(window, step, entry->fields);
    entry->run(window);
    // True says that the operation was called, not that it succeeded, since run returns nothing.
    return true;
}
