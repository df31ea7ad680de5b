#include "storage/settings_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <optional>

#include "storage/scratch_folder.h"
#include "storage/text_file.h"

SettingsStore::SettingsStore(QString settingsDir) : dir_(std::move(settingsDir)) {}

QString SettingsStore::filePath(const QString& app) const {
    return QDir(dir_).filePath(app + QStringLiteral(".ini"));
}

namespace {
// A save's scratch folder is ".<app>.saving-" and six characters beside the settings file, or
// ".<memory name>.saving-" and six characters in the memory folder.
const QString kScratchMark = QStringLiteral(".saving-");

// Where a save makes its scratch copies first: a folder in memory (the user's runtime folder,
// else the system's shared memory), as QSettings syncs every file it writes, and its lock
// file, to the disk it is on, and a scratch copy need not outlast the save.
QString memoryFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QStringLiteral("/dev/shm") : runtime;
}

// The settings folder's name in the memory folder, which other settings folders share.
QString memoryName(const QString& settingsDir) {
    const QByteArray folder = QFile::encodeName(QFileInfo(settingsDir).absoluteFilePath());
    return QStringLiteral("lotto3d-settings-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}
}  // namespace

void SettingsStore::removeLeftScratch() const {
    ::removeLeftScratch(dir_, scratchNames(QString(), kScratchMark));
    ::removeLeftScratch(memoryFolder(), scratchNames(memoryName(dir_), kScratchMark));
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

namespace {
bool decodes(QStringDecoder decoder, const QByteArray& bytes) {
    (void)decoder.decode(bytes);
    return decoder.isValid() && !decoder.hasError();
}

bool isSettingsText(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            return false;
    }
    return decodes(QStringDecoder(QStringDecoder::Utf8), bytes) ||
           decodes(QStringDecoder("GBK"), bytes);
}
}  // namespace

QStringList SettingsStore::unreadableFiles() const {
    QStringList unreadable;
    const QFileInfoList entries = QDir(dir_).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.filePath());
        if (!entry.isFile() || !file.open(QIODevice::ReadOnly) || !isSettingsText(file.readAll()))
            unreadable << entry.filePath();
    }
    return unreadable;
}

namespace {
// Every key with its value, as QSettings reads them.
QMap<QString, QVariant> entriesOf(QSettings& settings) {
    QMap<QString, QVariant> entries;
    for (const QString& key : settings.allKeys()) entries.insert(key, settings.value(key));
    return entries;
}

// The file's bytes; empty for a file that is not there, nothing for one that cannot be read.
std::optional<QByteArray> bytesOf(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// A scratch file, written whole or reported (unbuffered: every write is seen).
bool writeScratch(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.write(bytes) == bytes.size();
}

// QSettings reads a file again only when its size or time changed, and file times move on in
// steps of a few milliseconds. So every write of a file by this process gives it a time later
// than any it gave the file before: no two states of the file, of whatever size, share a time,
// also where the file was removed and written again, or put back as it was.
QDateTime& latestGiven(const QString& path) {
    static QHash<QString, QDateTime> times;
    return times[path];
}

void markChanged(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return;
    QDateTime& latest = latestGiven(path);
    QDateTime modified = info.lastModified();
    if (latest.isValid() && modified <= latest) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) &&
            file.setFileTime(latest.addMSecs(1), QFileDevice::FileModificationTime))
            modified = QFileInfo(path).lastModified();
    }
    latest = modified;
}

// QSettings writes its files itself and may report success where the disk kept only part of
// the file (its last bytes are flushed unchecked at the rename). So the change is made to a
// scratch copy, the copy's bytes are read back to see that they hold every entry, and those
// bytes are saved by the file layer, all or nothing. The new bytes, or nothing when a step
// failed; the scratch folder (made from `scratchTemplate`) is gone either way.
template <typename Change>
std::optional<QByteArray> changedBytes(const QString& scratchTemplate, const QByteArray& current,
                                       Change& change) {
    QTemporaryDir scratch(scratchTemplate);
    const QString draft = scratch.filePath(QStringLiteral("draft.ini"));
    const QString copy = scratch.filePath(QStringLiteral("copy.ini"));
    if (!scratch.isValid() || !writeScratch(draft, current)) return std::nullopt;
    QMap<QString, QVariant> entries;
    {
        QSettings settings(draft, QSettings::IniFormat);
        change(settings);
        settings.sync();
        // A format error concerns lines of the old file that QSettings could not take (a
        // comment, a line without "="); it leaves them out and writes the rest.
        if (settings.status() == QSettings::AccessError) return std::nullopt;
        entries = entriesOf(settings);
    }
    const std::optional<QByteArray> bytes = bytesOf(draft);
    if (!bytes || !writeScratch(copy, *bytes)) return std::nullopt;
    QSettings written(copy, QSettings::IniFormat);
    if (entriesOf(written) != entries) return std::nullopt;
    return bytes;
}
}  // namespace

template <typename Change>
bool SettingsStore::save(const QString& app, Change change) const {
    QDir().mkpath(dir_);
    const QString path = filePath(app);
    const std::optional<QByteArray> current = bytesOf(path);
    if (!current) return false;
    std::optional<QByteArray> bytes = changedBytes(
        scratchTemplate(memoryFolder(), memoryName(dir_), kScratchMark), *current, change);
    // Where memory has no room (or no such folder), beside the settings file, not under
    // TMPDIR: a full temporary folder must not stop a save the settings folder has room for.
    // Hidden, and not named *.ini: never taken for settings.
    if (!bytes) bytes = changedBytes(scratchTemplate(dir_, app, kScratchMark), *current, change);
    if (!bytes || !saveFile(path, *bytes)) return false;
    markChanged(path);
    return true;
}

SettingsSnapshot::SettingsSnapshot(const SettingsStore& store, const QString& app)
    : path_(store.filePath(app)), existed_(QFileInfo::exists(path_)), bytes_(bytesOf(path_)) {}

bool SettingsSnapshot::restore() const {
    if (!bytes_) return false;
    const bool restored =
        existed_ ? saveFile(path_, *bytes_) : !QFile::exists(path_) || QFile::remove(path_);
    markChanged(path_);
    return restored;
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    return settings.contains(keyPath(section, key));
}

QStringList SettingsStore::keys(const QString& app, const QString& section) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    settings.beginGroup(section);
    return settings.childKeys();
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

bool SettingsStore::setEntries(const QString& app, const QList<SettingEntry>& entries) const {
    return save(app, [&](QSettings& settings) {
        for (const SettingEntry& entry : entries)
            settings.setValue(keyPath(entry.section, entry.key), entry.value);
    });
}

bool SettingsStore::removeSection(const QString& app, const QString& section) const {
    return save(app, [&](QSettings& settings) {
        if (section.isEmpty()) {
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
