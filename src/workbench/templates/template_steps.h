#pragma once
// The filter template's steps in table moban: counting them, appending a step, removing the
// last one, and reading a step's row and kind. Steps are numbered 1..N in table order (idx).
#include <QSqlRecord>
#include <cstdint>
#include <optional>

class Database;

int templateStepCount(Database& db);
// Appends step count+1 of the kind at the end of the table. Returns the new count. Throws DbError.
int appendTemplateStep(Database& db, int16_t kind);
// Removes the last step, if any. Returns the count after. Throws DbError.
int deleteLastTemplateStep(Database& db);
// The row of step idx; nothing when there is none. Throws DbError.
std::optional<QSqlRecord> templateStepRow(Database& db, int idx);

// The kind of a row; nothing when intCmdnb is empty or outside 16 bits.
std::optional<int16_t> stepKindOf(const QSqlRecord& row);
