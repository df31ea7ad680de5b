#pragma once
// The integrated filter as a template step: the whole condition set of the window as one row of
// moban with the step kind 0. Recording reads it from the controls into the row appended by
// the template menu (the template module puts a stored row back into the controls).
#include <QString>
#include <array>
#include <map>

#include "workbench/template_step_kind.h"

class ConditionArea;
class Database;

// One stored condition set, by moban column.
struct IntegratedStep {
    bool listMode = false;                // opt36: the pages' list boxes, else their ranges
    std::map<QString, QString> boxTexts;  // list columns ("DS") or range columns ("ds_1")
    std::map<QString, bool> parity;       // "1j", "1o", ... "3o" (range mode), true ticked
    QString percentText, countText;       // RCperct, RCcount
    std::map<int, int> ticks;             // Check1 index -> value (column "chk" + index)
    bool andChosen = true;                // ljh: "逻辑和"
    bool keepChosen = true;               // baoliu: "保留"
};

// The condition set as the controls show it now: the boxes of the mode in use, as typed.
IntegratedStep readIntegratedStep(const ConditionArea& area);

// Writes the step's columns, and intCmdnb 0, into the last row of moban (the one the template
// menu appended). The columns of the mode not in use keep what they hold. Throws DbError.
void writeIntegratedStep(Database& db, const IntegratedStep& step);
