#pragma once
// What a change that replaces the history (a whole read, an online update) tells of the draws
// the history held and now lacks: how many, which, the file that holds them, and how they come
// back. The box is stored in the change's own commit and dropped once the player answered it, so
// that a process ended anywhere after the commit leaves it to the next start.
#include <QString>
#include <vector>

#include "history/history_lines.h"

class Database;

// The rest of "… N 期" said of draws a history lacks, by their issues: "（第 A 期至第 B 期）不在…".
// An issue the history gives with other digits is no issue it lacks: those draws are named with
// both digit sets, and the others by their issues apart from them.
QString lackingText(const std::vector<NewDraw>& lacking, const std::vector<NewDraw>& held,
                    const QString& notIn, const QString& heldName, const QString& otherName);

// Stores in the open transaction of a change (`change`: "整体读取后", "网上更新后") the box it owes
// of the draws it drops: `before`, the history's draws before the change, whose draws `after`,
// the history the change makes, lacks. Nothing where it lacks none. Throws DbError, which rolls
// the change back.
void storeDroppedDraws(Database& history, const QString& change, const QString& title,
                       const std::vector<NewDraw>& before, const std::vector<NewDraw>& after);

// Shows each stored box of dropped draws, once the window shows the history the change made, and
// drops it once answered. The box names the draws of the history before the change that the
// history lacks now, and the file that holds them once the replaced copies are tidied: a replaced
// copy, a kept file of the user's, or, where none holds them all, a replaced copy put there now
// of the history's draws before the change, which no tidy of this change lets go. It says how
// they come back: an append read of that file where it takes exactly them (or, where they follow
// the history's last issue one by one, typing them again), otherwise a whole read of it in place
// of the history. A box that names no file (none could be made) stays stored until one names
// it; one whose draws the history holds again is dropped untold.
void tellDroppedDraws(Database& history, const QString& user);
