#pragma once
// A condition set and the workbench window's condition controls: reading the controls into
// a set, and putting a stored set back, from a named set (table canshu) or from a
// condition-set step of the filter template (table moban).
#include <QSqlRecord>

#include "workbench/templates/condition_sets.h"

class ConditionArea;

// The window's condition controls as a set: every field has a value.
ConditionSetValues readConditionBoxes(const ConditionArea& area);

// A named set into the controls: Option36 (selecting it runs its click reaction, the list
// frame shows; clearing it runs none and selects no other option of its group), the boxes of
// the mode Option36 now shows (the 27 list boxes, or the 54 bound boxes and the six parity
// ticks), then TxtRc(1) from RCperct and TxtRc(0) from RCcount. A field without a value
// leaves its control as it is; in range mode the list frame is hidden.
void restoreConditionSet(ConditionArea& area, const ConditionSetValues& values);

// The stored condition set of a kind-0 template row into the controls: logic and
// keep/exclude options, list mode (Frame10 hidden in range mode), the boxes of that mode with
// the parity ticks, the page ticks in index order, then the tolerance, so that it ends as
// stored although each tick change recounts it. A column without a value leaves its control
// as it is.
void restoreConditionSetStep(ConditionArea& area, const QSqlRecord& row);
