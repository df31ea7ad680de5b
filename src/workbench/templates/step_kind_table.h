#pragma once
// The filter template's step kinds, one row each: what a step of the kind keeps in its moban
// row, the operation replay runs, whether a window has that operation, and how the step
// viewer names it. A button records a step by popping the template menu up with its kind
// (GAgan::popUpTemplateMenu); the menu's item appends the row and fills in what the kind
// keeps. A new kind is its number in template_step_kind.h and one row of this table.
#include <QSqlRecord>
#include <cstdint>

#include "workbench/filters/super_filter_steps.h"

class GAgan;

// How the viewer's description goes on after the caption of the kind's control.
enum class StepDescription {
    None,          // the viewer shows nothing for the kind
    Button,        // a button's function
    Option,        // an option button's function
    HistoryCount,  // ... and the number of draws searched
    Numbers,       // ... and the count and the digits entered
    Groups,        // ... and the group size
    ConditionSet,  // the integrated filter's own line; its settings go back into the controls
};

struct TemplateStepKind {
    int16_t kind = 0;
    StepFields fields = StepFields::None;
    // The operation replay runs once the step is loaded into the window.
    void (*run)(GAgan& window) = nullptr;
    // Whether the window has the operation; replay skips the step where it has not.
    bool (*available)(const GAgan& window) = nullptr;
    // The objectName of the control whose caption names the kind in the viewer.
    const char* control = nullptr;
    StepDescription description = StepDescription::None;
    // The kind exists only in the windows with the template-same option.
    bool needsOption43 = false;
};

// The row of a kind; null when there is none.
const TemplateStepKind* templateStepKind(int16_t kind);
// The row of a kind the window has; null when it has none (no row, or no template-same option).
const TemplateStepKind* templateStepKindIn(int16_t kind, const GAgan& window);

// Puts a stored step of the row's kind back into the window, as replay and the viewer do: the
// condition set into the condition controls, or the super-filter step into the window state.
void loadTemplateStep(GAgan& window, const TemplateStepKind& kind, const QSqlRecord& row);

// The template menu's item: appends step count+1 of the window's PendingStepKind and writes
// into it what the kind keeps, read from the window, in one transaction. Returns the new
// count. Throws DbError (nothing appended).
int recordTemplateStep(GAgan& window);

// Replay of one super-filter step: loads it as its kind keeps it, then runs the kind's
// operation, which reports a database failure itself. False (nothing done) when the kind has
// no row or keeps a condition set.
bool runSuperFilterStep(GAgan& window, const SuperFilterStep& step);
