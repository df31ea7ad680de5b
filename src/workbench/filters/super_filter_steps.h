#pragma once
// The filter-template steps of the super filters (kinds 3 to 16 and 18): what a step keeps
// in its moban row, how a stored step goes back into a window (replay and the step browser)
// and how it is written when the template menu records it. Which kind keeps what, and which
// operation runs it, is the template's table of step kinds.
#include <QVariant>
#include <array>
#include <cstdint>

#include "workbench/template_step_kind.h"

class Database;
class GAgan;
class QSqlRecord;
struct WorkbenchRoleState;

// What a template step keeps in its moban row beside its kind (intCmdnb).
enum class StepFields {
    None,          // nothing more
    Count,         // sknum: StepCount as typed
    Numbers,       // xianhou, sknum and sk1..sk7
    Groups,        // xianhou, sknum, skzu and sk1..sk10
    ConditionSet,  // the integrated filter's settings (integrated_step.h)
};

// A super-filter step's parameters as its moban row keeps them; which of them a step uses
// depends on its StepFields.
struct SuperFilterStep {
    int16_t kind = 0;              // intCmdnb
    QVariant sknum;                // StepCount as typed
    bool xianhou = false;          // "是" was selected: match in entry order
    int16_t skzu = 0;              // GroupSize
    std::array<int16_t, 11> sk{};  // EnteredDigits, slots 1..10
};

// A column of a moban row; an invalid value when the row has no such column (an older file).
QVariant mobanField(const QSqlRecord& row, const QString& name);

// The step of a moban row (columns missing or empty read as 0 and an empty count).
SuperFilterStep superFilterStep(const QSqlRecord& mobanRow);
// The step a right click on a button of this kind records from the window's state.
SuperFilterStep stepFromState(int16_t kind, StepFields fields, const WorkbenchRoleState& state,
                              bool ordered);

// Puts a stored step into the window as replay and the step browser do: PendingStepKind, an
// empty LikePattern and what the step keeps: StepCount and, for number and group steps, the
// order option, GroupSize and the entered digits (1..7 for number steps, 1..10 for group
// steps). Banker digits are not part of a step: the window keeps its own.
void loadSuperFilterStep(GAgan& window, const SuperFilterStep& step, StepFields fields);

// Replay of a step whose kind has no operation in the window (17, negative, above 18, and 18
// where there is no template match): loaded as a number step (StepCount, the order option,
// digits 1..7) and run as the number filter of index kind - 10, which selects no filter, so
// it only takes the undo point and refreshes the grid.
void runStepWithoutOperation(GAgan& window, const SuperFilterStep& step);

// Writes what the step keeps into the last row of moban, the row just appended. Throws
// DbError.
void writeStepParameters(Database& db, const SuperFilterStep& step, StepFields fields);
