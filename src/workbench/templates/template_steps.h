#pragma once
// The filter template's steps in table moban: appending a step, removing the last one, and
// the step viewer, which describes a stored step and puts its settings back into the window
// without running any filter. Steps are numbered 1..N in table order (idx).
#include <QSqlRecord>
#include <QString>
#include <cstdint>
#include <optional>

class Database;
class GAgan;

int templateStepCount(Database& db);
// Appends step count+1 of the kind at the end of the table. Returns the new count. Throws DbError.
int appendTemplateStep(Database& db, int16_t kind);
// Removes the last step, if any. Returns the count after. Throws DbError.
int deleteLastTemplateStep(Database& db);
// The row of step idx; nothing when there is none. Throws DbError.
std::optional<QSqlRecord> templateStepRow(Database& db, int idx);

// The kind of a row; nothing when intCmdnb is empty or outside 16 bits.
std::optional<int16_t> stepKindOf(const QSqlRecord& row);

// The viewer on one row: PendingStepKind := its kind, the settings of number, group and
// condition-set steps into the window, and the description line. Nothing (the label keeps its
// text) for kinds with no description (4..7, 17, unknown, 18 without the option).
std::optional<QString> viewTemplateStep(GAgan& window, const QSqlRecord& row);
