#pragma once
// The filter database's copy of the draws (table fig of filnum.mdb) follows the history. It
// is written after the history has committed, all or nothing, so a write of it that the disk
// refuses never undoes the history: the user is told, and the copy counts as behind until the
// draws have been copied afresh, which the next change of the copy or the next opening of a
// workbench window does. The copy carries the change number of the history it holds.
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// When the copy follows the history: after a change the history has just saved, or at an
// opening (the user's, a workbench window's), which saved nothing.
enum class CopyFollows { AfterChange, AtOpening };

// Changes the copy in one transaction; when the copy is behind it is copied afresh from the
// history's fig instead. A refusal is told once and leaves the copy behind.
void updateDrawCopy(Database& filnum, Database& history,
                    const std::function<void(Database&)>& change);

// Brings the copy in line after a change that did more than add draws behind the last
// one (a whole read, an edit, a deletion, clearing, an online update): the draws are copied
// afresh, so rows the copy kept of removed or replaced draws go too. Nothing when filnum
// is null; a refusal is told and leaves the copy behind, as with updateDrawCopy. A copy that
// holds draws the history lacks is first kept as a dated history text in its folder; what the
// user is told of that goes to *notices where given, in a box of its own otherwise.
void followHistory(Database* filnum, Database& history, QStringList* notices = nullptr,
                   CopyFollows when = CopyFollows::AfterChange);

// Copies the draws afresh when a refused write left the copy behind; nothing otherwise.
void catchUpDrawCopy(Database& filnum, Database& history,
                     CopyFollows when = CopyFollows::AfterChange);

// Whether a refused write left this filter database's copy behind the history.
bool drawCopyBehind(const Database& filnum);

// Re-creates the copy from the history's fig in Idx order, in one transaction. Throws
// DbError; then the copy is as it was.
void rebuildDrawCopy(Database& filnum, Database& history);

// Told when a write of the copy was refused.
QString drawCopyRefusedText(CopyFollows when = CopyFollows::AfterChange);
