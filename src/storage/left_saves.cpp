#include "storage/left_saves.h"

#include <QDir>
#include <QStringList>

#include "storage/plain_files.h"
#include "storage/unheld_removal.h"

QString leftSaveTarget(const QString& name) {
    constexpr int kRandom = 6;
    if (name.size() <= kRandom + 1 || name[name.size() - kRandom - 1] != QLatin1Char('.'))
        return QString();
    for (const QChar c : name.last(kRandom))
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return QString();
    return name.chopped(kRandom + 1);
}

void removeLeftSaves(const QString& folder,
                     const std::function<bool(const QString& target)>& ownTarget) {
    for (const QString& name : plainFileNames(folder)) {
        const QString target = leftSaveTarget(name);
        if (!target.isEmpty() && ownTarget(target)) removeUnheldFile(QDir(folder).filePath(name));
    }
}
