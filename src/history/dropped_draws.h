#pragma once
// What a change that replaces the history (a whole read, an online update) tells of the draws
// the history held and now lacks: how many, which, and the file that holds them.
#include <QString>
#include <vector>

#include "history/history_lines.h"

// The rest of "… N 期" said of draws a history lacks, by their issues: "（第 A 期至第 B 期）不在…".
// An issue the history gives with other digits is no issue it lacks: those draws are named with
// both digit sets, and the others by their issues apart from them.
QString lackingText(const std::vector<NewDraw>& lacking, const std::vector<NewDraw>& held,
                    const QString& notIn, const QString& heldName, const QString& otherName);

// Told after a change (`change`: "整体读取后", "网上更新后") that left out draws the history held:
// how many, which, and the file that holds them once the replaced copies are tidied: a replaced
// copy, a kept file of the user's, or, where none holds them all, a replaced copy put there now
// of the history's draws before the change, which no tidy of this change lets go. The notice is
// stored as a kept file's is, so that a process ended before its box is answered leaves it to
// the next start; the caller forgets it once shown (forgetShownNotices).
QString droppedDrawsText(const QString& change, const std::vector<NewDraw>& dropped,
                         const std::vector<NewDraw>& before, const std::vector<NewDraw>& after,
                         const QString& user);
