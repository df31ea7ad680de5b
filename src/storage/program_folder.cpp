/*
 * Holds the two folder paths and one settings store as process-wide state, which setProgramFolders
 * replaces together and the accessors read without a lock. The two writers read their source whole
 * before handing it to an all-or-nothing save, so a source that cannot be opened leaves the target
 * untouched.
 */
#include "storage/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/settings_store.h"

namespace {
QString gProgramDir;
QString gSettingsDir;
std::unique_ptr<SettingsStore> gSettings;
}  // namespace

void setProgramFolders(const QString& programDir, const QString& settingsDir) {
    gProgramDir = QDir::cleanPath(programDir);
    gSettingsDir = QDir::cleanPath(settingsDir);
    // Destroys the previous store, so a reference taken from settings() before this call must not
    // be used after it.
    gSettings = std::make_unique<SettingsStore>(gSettingsDir);
}

QString programDir() { return gProgramDir; }
QString settingsDir() { return gSettingsDir; }
QString programPath(const QString& relative) { return QDir(gProgramDir).filePath(relative); }

const SettingsStore& settings() {
    // Asked before setProgramFolders, this makes a store over a still empty path, which that call
    // then replaces.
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

QString copyTemplateIfMissing(const QString& programDir, TemplateKind kind, const QString& target) {
    if (QFileInfo::exists(target)) return QString();
    QFile source(QDir(programDir).filePath(templateFileName(kind)));
    if (!source.open(QIODevice::ReadOnly)) return fileFailureReason(ENOENT);
    // Saved anew, a copy of a read-only template is writable as the user's own database.
    return saveFileFailure(target, source.readAll());
}
