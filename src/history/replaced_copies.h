#pragma once
// The folder of replaced copies, "数字历史号码/已替换". The program lets a copy of the user's
// draws go without a word when the history holds every line of it, or when a sign says the copy
// is an earlier state of the history: its change number, a draw the user removed since, another
// file that holds its draws. A sign can be fooled (a text written back by hand, a folder or a
// settings file put back from an older backup), so a copy let go on a sign is not removed but
// put here first, also without a word: a mistaken sign then costs a look into this folder, never
// a draw. Each file is a history text named "<user> 替换 yyyyMMdd-HHmmss.TXT"; the newest
// kReplacedCopiesKept of each user's stay, older ones are removed.
#include <QString>
#include <QStringList>

#include "history/kept_draws.h"

inline constexpr int kReplacedCopiesKept = 30;

QString replacedCopiesFolder();

// The user's files in the folder, oldest first.
QStringList replacedCopies(const QString& user);

// A copy about to be overwritten or removed that judgeCopy found absorbed: unless the history
// holds every line of it, a text is moved into the folder and a database copy's draws are
// written there as a history text, except where a file there holds every draw of it already.
// A whole read's file, which the program never moves, stays where it is.
// Throws DbError when it could not be put there; the caller then leaves the copy as it is.
void setAsideReplaced(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user);

// A copy about to be overwritten or removed, as judgeCopy found it: kept, with a notice, where it
// is not absorbed; among the replaced copies where it is absorbed on a sign; nothing more where
// the history holds every line of it. The notice (empty where there is none to tell). Throws
// DbError where that could not be done; the copy is then as it was.
QString letCopyGo(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user);

// The same for a copy whatever its verdict: a text kept in part (its draws the user removed
// left out of the kept file) that is about to be removed.
void putAmongReplaced(const DrawsCopy& copy, const QString& user);
