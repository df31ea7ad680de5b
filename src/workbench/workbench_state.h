#pragma once
// Window-level state of the four workbench windows. It belongs to the role, not to one
// opening: it keeps its values from one opening to the next within a run, while the
// window's controls are rebuilt from their design at every opening.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>

#include "workbench/workbench_role.h"

struct WorkbenchRoleState {
    bool initialised = false;  // the one-time initialisation of this run has run
    int16_t PendingStepKind = 0;
    QVariant StepCount;
    std::array<int16_t, 11> EnteredDigits{};  // 1..10
    int16_t GroupSize = 0;
    QVariant BankerCount;
    std::array<int16_t, 11> BankerDigits{};  // 1..10
    QString LikePattern;
    QStringList DigitStrings;
    bool SortedDigitsReady = false;  // NumstringArr holds the sorted digits of every row
    int32_t IssueBound = 0;
    // The integrated filter's ticks as counted at their last change (not a live count): the
    // tolerance boxes derive one another from it.
    int16_t TickedConditionCount = 0;
};

WorkbenchRoleState& workbenchRoleState(WorkbenchRole role);
// Back to the start of a run (tests).
void resetWorkbenchRoleStates();

class Database;

// The filter database, g.dbFilnum: one connection for the run, opened here when nobody has
// (from a copy of the template when the user's folder has none). Throws DbError.
Database& filterDatabase();

// The one-time initialisation of a role: the filter database must hold canshu and moban. On failure
// it shows the database message, asks the application to end and returns false.
bool initialiseWorkbenchRole(WorkbenchRole role);
