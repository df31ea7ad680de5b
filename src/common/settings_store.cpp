/*
 * Keeps string settings in INI files, opening the file anew for each call, so the folder path is
 * the one thing an object holds. Reads go straight to QSettings, while changes are passed as a
 * callable to save, which asks the hook, applies them and reports the outcome. set and setMany
 * both end in setEntries, so a batch costs one save.
 */
#include "common/settings_store.h"

#include <QDir>
#include <QSettings>

#include "common/text_file.h"

SettingsStore::SettingsStore(QString settingsDir) : dir_(std::move(settingsDir)) {}

QString SettingsStore::filePath(const QString& app) const {
    return QDir(dir_).filePath(app + QStringLiteral(".ini"));
}

namespace {
// The empty section is the file's top level; others are INI groups.
QString keyPath(const QString& section, const QString& key) {
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}
}  // namespace

// The default stands in for a missing key; a key stored with an empty text gives that empty text.
// Use contains to tell the two apart.
QString SettingsStore::get(const QString& app, const QString& section, const QString& key,
                           const QString& defaultValue) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    return settings.value(keyPath(section, key), defaultValue).toString();
}

// QSettings saves the file itself (all or nothing); the file layer's hook is asked first,
// so a refused save changes nothing, as a failed one does.
template <typename Change>
bool SettingsStore::save(const QString& app, Change change) const {
    QDir().mkpath(dir_);
    const QString path = filePath(app);
    if (saveStepRefused(path, SaveStep::Write) || saveStepRefused(path, SaveStep::Rename))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    change(settings);
    // Without this the write would wait for the destructor, after the result had been returned,
    // and status() could not report its failure.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    return settings.contains(keyPath(section, key));
}

bool SettingsStore::set(const QString& app, const QString& section, const QString& key,
                        const QString& value) const {
    return setEntries(app, {{section, key, value}});
}

bool SettingsStore::setMany(const QString& app, const QString& section,
                            const QList<QPair<QString, QString>>& values) const {
    QList<SettingEntry> entries;
    for (const auto& [key, value] : values) entries.append({section, key, value});
    return setEntries(app, entries);
}

// Entries are applied in list order, so when a section and key occur twice the later value stays.
bool SettingsStore::setEntries(const QString& app, const QList<SettingEntry>& entries) const {
    return save(app, [&](QSettings& settings) {
        for (const SettingEntry& entry : entries)
            settings.setValue(keyPath(entry.section, entry.key), entry.value);
    });
}

bool SettingsStore::removeSection(const QString& app, const QString& section) const {
    return save(app, [&](QSettings& settings) {
        if (section.isEmpty()) {
            // Removes the top-level keys one by one and keeps the groups; remove() with an empty
            // name would clear the whole file.
            for (const QString& key : settings.childKeys()) settings.remove(key);
        } else {
            settings.remove(section);
        }
    });
}

bool SettingsStore::removeKey(const QString& app, const QString& section,
                              const QString& key) const {
    return save(app, [&](QSettings& settings) { settings.remove(keyPath(section, key)); });
}
