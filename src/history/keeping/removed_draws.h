#pragma once
// Draws the user took out of the history with a command that asked first or that only ever
// takes the last one: the last draw deleted, the history cleared. A copy of the draws made
// before the removal that still holds such a draw holds nothing the user wants back, so the
// draw is not counted among those the history lacks. Each removal is recorded with the change
// number it took, and absorbs a draw only in a copy of a lower number: a copy written or
// edited after it holds what the user put there since. A draw that comes back into the history
// is the user's again, whichever change brings it back.
#include <QString>
#include <vector>

#include "history/history_lines.h"

class Database;

// Inside the removing command's transaction, once it took its change number: the draws are then
// known as removed exactly when their removal committed.
void recordRemovedDraws(Database& history, const std::vector<NewDraw>& draws);

// The removed draws that a copy of the draws of change number `change` may hold without the user
// wanting them back: those removed by a later change. None for a copy of no known number.
std::vector<NewDraw> drawsRemovedAfter(Database& history, qint64 change);

// Inside every change of the history's draws, once its draws are written, before it records a
// removal of its own: a removed draw back in the history is the user's again from this commit,
// and a removal no copy can hold any more is forgotten (forgetSpentRemovals).
void settleRemovedDraws(Database& history, const QString& user);

// Forgets the removals no copy can hold any more. A copy judged by its draws carries at least
// the number the text in place was written under (an edited text, a file of the user's judged
// as one), and a copy of an earlier number the history passed through is its earlier state, so
// a removal of that number or below absorbs nothing. Every change forgets them inside its
// commit (settleRemovedDraws); this is the opening's, once a staged text left over is put in
// place. Best effort: a removal left over absorbs nothing either.
void forgetSpentRemovals(Database& history, const QString& user);
