#include "common/settings_store.h"

#include <QDir>
#include <QSettings>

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

QString SettingsStore::get(const QString& app, const QString& section, const QString& key,
                           const QString& defaultValue) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    return settings.value(keyPath(section, key), defaultValue).toString();
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    return settings.contains(keyPath(section, key));
}

void SettingsStore::set(const QString& app, const QString& section, const QString& key,
                        const QString& value) const {
    QDir().mkpath(dir_);
    QSettings settings(filePath(app), QSettings::IniFormat);
    settings.setValue(keyPath(section, key), value);
    settings.sync();
}

void SettingsStore::setMany(const QString& app, const QString& section,
                            const QList<QPair<QString, QString>>& values) const {
    QDir().mkpath(dir_);
    QSettings settings(filePath(app), QSettings::IniFormat);
    for (const auto& [key, value] : values) settings.setValue(keyPath(section, key), value);
    settings.sync();
}

void SettingsStore::removeSection(const QString& app, const QString& section) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    if (section.isEmpty()) {
        for (const QString& key : settings.childKeys()) settings.remove(key);
    } else {
        settings.remove(section);
    }
    settings.sync();
}

void SettingsStore::removeKey(const QString& app, const QString& section,
                              const QString& key) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    settings.remove(keyPath(section, key));
    settings.sync();
}
