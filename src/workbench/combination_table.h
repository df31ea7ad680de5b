#pragma once
// The combination tables (zuhe, zuheRead, zuheMoban): one row per three-digit combination
// with its filter state. Filtering never removes a row; it marks it.
#include <QString>
#include <array>
#include <functional>
#include <vector>

class Database;

// The picked digits of positions 1..3, each list in pick order.
using PickLists = std::array<std::vector<int>, 3>;

// The pick state of the main window (g.PickedDigits, g.PickedCount) as lists.
PickLists currentPicks();

// The table name bracketed for a statement; throws DbError for a name that is not one of
// the three combination tables, so no other text ever reaches a statement as a table.
QString combinationTableSql(const QString& table);

// Drops the table and creates it empty with its full set of columns.
void recreateCombinationTable(Database& db, const QString& table);

// Rows between two progress steps of a build of n rows: n \ 64 when above 1, else 1.
int progressInterval(int rows);

// Re-creates zuhe and fills it with every combination of the picks, position 1 outermost,
// each position in pick order, idx 1..n; every row is in. One transaction: on failure
// (DbError) the old table is as it was. progress(p) runs at each step with the bar length.
int buildCombinationTable(Database& db, const PickLists& picks,
                          const std::function<void(int)>& progress = {});

// Number of rows still in (unslt = 0).
int countRowsIn(Database& db, const QString& table);
