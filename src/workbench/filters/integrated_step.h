#pragma once
// The integrated filter as a template step: the whole condition set of the window as one row of
// moban with the step kind 0. Recording reads it from the controls into the row appended by
// the template menu; the step browser and the replay put a stored row back into the controls,
// and the replay then runs the integrated filter as a left click does.
#include <QString>
#include <array>
#include <map>

class ConditionArea;
class Database;
class GAgan;
class QSqlRecord;

constexpr int16_t StepIntegratedFilter = 0;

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

// A stored kind-0 row, as SELECT * FROM moban gives it. A column the row lacks leaves the
// step's default (for a parity tick: no entry, so the tick stays as it is when shown).
IntegratedStep integratedStepFromRecord(const QSqlRecord& row);

// Puts a stored step into the controls, as the step browser shows it: the search mode, the
// boxes of that mode, the parity ticks, the tolerance percent and count, the ticks in index
// order (each change recounts the tolerance), then the logic and keep/exclude options.
void showIntegratedStep(ConditionArea& area, const IntegratedStep& step);

// The replay of a stored step: shows it, then runs the integrated filter as a left click does.
void replayIntegratedStep(GAgan& window, const IntegratedStep& step);
