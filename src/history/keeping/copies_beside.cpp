#include "history/keeping/copies_beside.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QStringList>
#include <optional>

#include "history/keeping/taken_aside.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {

const QString kCopiesSection = QStringLiteral("CopiesBeside");

// A key from the copy's path: a path holds the "/" the settings take for a section.
QString recordKey(const QString& path) {
    return QLatin1Char('C') +
           QString::fromLatin1(
               QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// What the record holds of a file: "<device> <inode> <size>".
QString fileMark(const struct stat& file) {
    return QStringLiteral("%1 %2 %3")
        .arg(qulonglong(file.st_dev))
        .arg(qulonglong(file.st_ino))
        .arg(qlonglong(file.st_size));
}

// Whether a plain file stands at path that the mark names.
bool standsAsMarked(const QString& path, const QString& mark) {
    const std::optional<struct stat> file = entryAt(path);
    return file && S_ISREG(file->st_mode) && fileMark(*file) == mark;
}

}  // namespace

void recordCopyBeside(const QString& user, const QString& path) {
    const std::optional<struct stat> file = entryAt(path);
    if (!file || !S_ISREG(file->st_mode)) return;
    settings().set(user, kCopiesSection, recordKey(path),
                   fileMark(*file) + QLatin1Char(' ') + path);
}

std::vector<CopyBeside> copiesBeside(const QString& user) {
    std::vector<CopyBeside> copies;
    QStringList dropped;
    for (const QString& key : settings().keys(user, kCopiesSection)) {
        // The mark's three numbers, then the path.
        const QString record = settings().get(user, kCopiesSection, key);
        const QString mark = record.section(QLatin1Char(' '), 0, 2);
        const QString path = record.section(QLatin1Char(' '), 3);
        const bool recorded = recordKey(path) == key;
        if (recorded && standsAsMarked(path, mark))
            copies.push_back({path, false});
        else if (recorded && standsAsMarked(takenPathOf(path), mark))
            copies.push_back({path, true});
        else
            dropped << key;
    }
    for (const QString& key : dropped) settings().removeKey(user, kCopiesSection, key);
    return copies;
}
