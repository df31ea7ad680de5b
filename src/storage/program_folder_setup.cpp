/*
 * Brings the program folder to a usable state in one pass: folders first, since the later steps
 * write into them, then settings placeholders, templates and shipped files. setProgramFolders must
 * have run before, as each path comes from programDir() or settingsDir(). A failed settings or
 * shipped file is only noted in the report and the pass goes on, while an exception from the
 * template steps ends it.
 */
#include "storage/program_folder_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "storage/addresses.h"
#include "storage/damaged_database.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/settings_store.h"

namespace {
// Shipped files: resource path -> name in the program folder.
const std::pair<const char*, QString> kShippedFiles[] = {
    {":/ship/Newuser.TXT", kTipsFile},
    {":/ship/help.html", kHelpFile},
};
}  // namespace

ProgramFolderReport prepareProgramFolder() {
    ProgramFolderReport report;
    QStringList& unwritten = report.unwritten;
    QDir dir(programDir());
    dir.mkpath(QStringLiteral("."));
    dir.mkpath(kDigitHistoryFolder);
    dir.mkpath(k3dHistoryFolder);
    QDir().mkpath(settingsDir());
    if (!writeDefaultAddresses()) unwritten << settings().filePath(kProgramSettingsApp);
    for (TemplateKind kind : {TemplateKind::History, TemplateKind::Filnum, TemplateKind::Numsave,
                              TemplateKind::Gailv}) {
        const QString path = dir.filePath(templateFileName(kind));
        if (!QFileInfo::exists(path)) {
            createTemplateDatabase(path, kind);
        } else if (judgeDatabase(path, kind, TablesWanted::EveryTable).kind ==
                   DatabaseVerdict::Damaged) {
            // A template SQLite cannot read now (a full disk, say) is no damage: it is
            // judged again at the next start.
            const QString backup = backupName(path);
            replaceDamaged(path, backup,
                           [kind](const QString& fresh) { createTemplateDatabase(fresh, kind); });
            // Reached only when the replacement did not throw, so each pair listed stands for a
            // finished renewal.
            report.renewedTemplates.append({path, backup});
        }
    }
    for (const auto& [resource, name] : kShippedFiles) {
        const QString target = dir.filePath(name);
        // Checks existence alone: a text the user edited or emptied stays, and a deleted one comes
        // back at the next start.
        if (!QFile::exists(target) && !writeShippedFile(QString::fromLatin1(resource), target))
            unwritten << target;
    }
    return report;
}
