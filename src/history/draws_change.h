#pragma once
// Change numbers of the user's draws. Every change of the history database's draws takes the
// next number in its own transaction; the filter database's copy of the draws carries the
// number of the history it copied, and the settings record the number of each history text
// written. When the history database is lost, the copies that survive are told apart by these
// numbers: the highest is the newest, across restarts, whatever order the copies were written in.
#include <QtGlobal>
#include <vector>

class Database;

// Makes the table of numbers where a file has none yet (a file of an older version), so that
// changes only ever add rows to it. Best effort: a file that takes no write now (a full disk)
// has it made by its first change.
void prepareDrawsChange(Database& db);

// The number the database's draws carry: 0 for a file that never took one.
qint64 drawsChangeNumber(Database& db);

// Stores the number in the database, inside the caller's transaction where there is one. The
// numbers are kept as rows added one per change, so a change adds to the file and rewrites
// nothing; a number lower than those held (a copy following an older history) replaces them.
void setDrawsChangeNumber(Database& db, qint64 number);

// The history's draws change: the next number above the history's own and `above` (the highest
// number any other copy of the draws carries), stored inside the change's transaction. Numbers
// only go up: a history put back from an older backup never takes again a number its copies
// were written under.
qint64 advanceHistoryChange(Database& history, qint64 above);

// Whether the database's draws passed through the state of this number: the history keeps a row
// for every number its draws took, so a copy of that number is an earlier state of the same
// draws. A history rebuilt from a copy holds that copy's number and its own, never the numbers
// of copies it passed over.
bool heldDrawsChange(Database& db, qint64 number);

// Starts a rebuilt history's numbers: its own, above every copy's, and the numbers of the
// copies whose draws it holds whole (the copy it was filled from among them).
void startRebuiltDrawsChange(Database& history, const std::vector<qint64>& held, qint64 number);
