/*
 * Sweeps one folder, working out from each plain file's name which target it was saved for.
 */
#include "storage/left_saves.h"

#include <QDir>
#include <QStringList>

#include "storage/plain_files.h"
#include "storage/save_temporaries.h"
#include "storage/unheld_removal.h"

void removeLeftSaves(const QString& folder,
                     const std::function<bool(const QString& target)>& ownTarget) {
    for (const QString& name : plainFileNames(folder)) {
        const QString target = saveTemporaryTarget(name);
        // The empty check comes first, so ownTarget is never asked about an empty name.
        if (!target.isEmpty() && ownTarget(target))
            removeUnheldFile(QDir(folder).filePath(name), std::nullopt,
                             IfUnwitnessed::GoesUnlocked);
    }
}
