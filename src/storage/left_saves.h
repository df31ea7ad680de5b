#pragma once
// What a save ended half way leaves beside its target: every save writes its new bytes to a
// temporary file of the program's own name (storage/save_temporaries.h) and renames that over
// the target. A process ended before the rename leaves the file there for good; nothing else
// ever reads it.
#include <QString>
#include <functional>

// Removes the plain files of `folder` that saves of the targets `ownTarget` accepts (by name)
// left, known by the program's mark on their names, and nothing else: a file of any other name
// stays whatever it holds (a player's "<target>.backup" too), and so does a link. Each goes only
// while no other process holds it open (removeUnheldFile): a save of another running copy,
// still writing its file, is left alone. Where neither a lease nor /proc can tell (a sandbox's
// own PID namespace, on a file system that grants no lease), only while no save holds its lock
// on it (IfUnwitnessed::GoesUnlocked).
void removeLeftSaves(const QString& folder,
                     const std::function<bool(const QString& target)>& ownTarget);
