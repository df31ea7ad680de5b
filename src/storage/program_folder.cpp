#include "storage/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "storage/addresses.h"
#include "storage/damaged_database.h"
#include "storage/failure_reasons.h"
#include "storage/schema.h"
#include "storage/settings_store.h"
#include "storage/text_file.h"

namespace {
QString gProgramDir;
QString gSettingsDir;
std::unique_ptr<SettingsStore> gSettings;

// Shipped files: resource path -> name in the program folder.
const std::pair<const char*, QString> kShippedFiles[] = {
    {":/ship/Newuser.TXT", kTipsFile},
    {":/ship/help.html", kHelpFile},
};
}  // namespace

void setProgramFolders(const QString& programDir, const QString& settingsDir) {
    gProgramDir = QDir::cleanPath(programDir);
    gSettingsDir = QDir::cleanPath(settingsDir);
    gSettings = std::make_unique<SettingsStore>(gSettingsDir);
}

QString programDir() { return gProgramDir; }
QString settingsDir() { return gSettingsDir; }
QString programPath(const QString& relative) { return QDir(gProgramDir).filePath(relative); }

const SettingsStore& settings() {
    if (!gSettings) gSettings = std::make_unique<SettingsStore>(gSettingsDir);
    return *gSettings;
}

// The shipped files live in the static library; referencing them keeps them linked in.
static void initShippedResources() { Q_INIT_RESOURCE(resources); }

bool writeShippedFile(const QString& resource, const QString& target) {
    initShippedResources();
    QFile shipped(resource);
    return shipped.open(QIODevice::ReadOnly) && saveFile(target, shipped.readAll());
}

ProgramFolderReport prepareProgramFolder() {
    initShippedResources();
    ProgramFolderReport report;
    QStringList& unwritten = report.unwritten;
    QDir dir(gProgramDir);
    dir.mkpath(QStringLiteral("."));
    dir.mkpath(kDigitHistoryFolder);
    dir.mkpath(k3dHistoryFolder);
    QDir().mkpath(gSettingsDir);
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
            report.renewedTemplates.append({path, backup});
        }
    }
    for (const auto& [resource, name] : kShippedFiles) {
        const QString target = dir.filePath(name);
        if (!QFile::exists(target) && !writeShippedFile(QString::fromLatin1(resource), target))
            unwritten << target;
    }
    return report;
}

QString copyTemplateIfMissing(const QString& programDir, TemplateKind kind, const QString& target) {
    if (QFileInfo::exists(target)) return QString();
    QFile source(QDir(programDir).filePath(templateFileName(kind)));
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(ENOENT);
    // Saved anew, a copy of a read-only template is writable as the user's own database.
    return saveFileFailure(target, source.readAll());
}
