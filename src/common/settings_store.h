#pragma once
// The settings store: strings under an application name, a section and a key. One INI
// file per application name in the settings folder; the empty section is the top level.
// Every change is one save of the file, and says whether the file could be saved: a
// refused save leaves the file as it was.
#include <QList>
#include <QPair>
#include <QString>

struct SettingEntry {
    QString section;
    QString key;
    QString value;
};

class SettingsStore {
  public:
    explicit SettingsStore(QString settingsDir);

    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue = QString()) const;
    bool contains(const QString& app, const QString& section, const QString& key) const;
    bool set(const QString& app, const QString& section, const QString& key,
             const QString& value) const;
    // Several keys of one section, or of several sections, in a single save of the file.
    bool setMany(const QString& app, const QString& section,
                 const QList<QPair<QString, QString>>& values) const;
    bool setEntries(const QString& app, const QList<SettingEntry>& entries) const;
    bool removeSection(const QString& app, const QString& section) const;
    bool removeKey(const QString& app, const QString& section, const QString& key) const;

    QString filePath(const QString& app) const;

  private:
    template <typename Change>
    bool save(const QString& app, Change change) const;

    QString dir_;
};
