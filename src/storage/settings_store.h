#pragma once
// The settings store: strings under an application name, a section and a key. One INI
// file per application name in the settings folder; the empty section is the top level.
// Every change is one save of the file, and says whether the file could be saved: a
// refused save leaves the file as it was.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Whether a change was saved to its settings file, and where not, why, as the user is told it.
struct SettingsSaved {
    QString path;
    QString failure;  // empty when saved
    operator bool() const { return failure.isEmpty(); }
    // The box's words: the file and the reason.
    QString told() const;
};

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
    // The keys of a section (not of the top level), in the order of their names.
    QStringList keys(const QString& app, const QString& section) const;
    SettingsSaved set(const QString& app, const QString& section, const QString& key,
                      const QString& value) const;
    // Several keys of one section, or of several sections, in a single save of the file.
    SettingsSaved setMany(const QString& app, const QString& section,
                          const QList<QPair<QString, QString>>& values) const;
    SettingsSaved setEntries(const QString& app, const QList<SettingEntry>& entries) const;
    SettingsSaved removeSection(const QString& app, const QString& section) const;
    SettingsSaved removeKey(const QString& app, const QString& section, const QString& key) const;

    QString filePath(const QString& app) const;

    // The settings files of the folder that cannot be read as settings: something else in a
    // file's place, or bytes no text editor writes (control bytes, bytes that are neither
    // UTF-8 nor GBK). A file a user edited by hand (comments, stray lines, a byte-order
    // mark) is readable; QSettings passes over the lines it cannot take.
    QStringList unreadableFiles() const;

    // Removes the scratch folders of saves that never finished (the process ended during
    // them), and nothing but what a save made: a link named like one goes as a link, never
    // followed. Only while no save runs: at the start of the one running copy.
    void removeLeftScratch() const;
    // Removes what a save of one of these applications' files that never finished left beside
    // the file (".<app>.ini.lotto3d." and six characters), each only while no other process
    // holds it; a player's copy of any other name stays.
    void removeLeftSaves(const QStringList& apps) const;

  private:
    friend class SettingsSnapshot;
    // Every key of the file with its value.
    QMap<QString, QVariant> entries(const QString& app) const;
    template <typename Change>
    SettingsSaved save(const QString& app, Change change) const;

    QString dir_;
};

// A settings file as it stands, put back whole where a change it took part in rolled back. The
// store reads what the file holds afterwards, also where the file put back has the size and the
// time of the one it replaces.
class SettingsSnapshot {
  public:
    SettingsSnapshot(const SettingsStore& store, const QString& app);
    // False when the file could not be put back.
    bool restore() const;

  private:
    QString path_;
    bool existed_ = false;
    std::optional<QByteArray> bytes_;  // nothing: a file that could not be read, left alone
};
