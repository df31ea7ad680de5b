#pragma once
// What a save ended half way leaves beside its target: QSaveFile, where the file system takes no
// unnamed file or at its final link, and the file layer's own scratch copies write the new bytes
// to "<target>.XXXXXX" (six letters QTemporaryFile chooses) and rename that over the target. A
// process ended before the rename leaves the file there for good; nothing else ever reads it.
#include <QString>
#include <functional>

// The target whose save left a file of this name ("<target>.AbCdEf"), or an empty string where
// the name is of no such form.
QString leftSaveTarget(const QString& name);

// Removes the plain files of `folder` that saves of the targets `ownTarget` accepts (by name)
// left, and nothing else: a file the player gave a look-alike name of another form, and a link,
// stay. Each goes only while no other process holds it open (removeUnheldFile): a save of another
// running copy, still writing its file, is left alone.
void removeLeftSaves(const QString& folder,
                     const std::function<bool(const QString& target)>& ownTarget);
