#pragma once
// The settings store: strings under an application name, a section and a key. One INI
// file per application name in the settings folder; the empty section is the top level.
#include <QList>
#include <QPair>
#include <QString>

class SettingsStore {
  public:
    explicit SettingsStore(QString settingsDir);

    QString get(const QString& app, const QString& section, const QString& key,
                const QString& defaultValue = QString()) const;
    bool contains(const QString& app, const QString& section, const QString& key) const;
    void set(const QString& app, const QString& section, const QString& key,
             const QString& value) const;
    // Several keys of one section, written with a single sync of the file.
    void setMany(const QString& app, const QString& section,
                 const QList<QPair<QString, QString>>& values) const;
    void removeSection(const QString& app, const QString& section) const;
    void removeKey(const QString& app, const QString& section, const QString& key) const;

    QString filePath(const QString& app) const;

  private:
    QString dir_;
};
