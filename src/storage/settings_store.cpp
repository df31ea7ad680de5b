#include "storage/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/left_saves.h"
#include "storage/scratch_folder.h"
#include "storage/shown_name.h"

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

void SettingsStore::removeLeftSaves(const QStringList& apps) const {
    QStringList files;
    for (const QString& app : apps) files << QFileInfo(filePath(app)).fileName();
    ::removeLeftSaves(dir_, [&files](const QString& target) { return files.contains(target); });
}

namespace {
// The empty section is the file's top level; others are INI groups.
QString keyPath(const QString& section, const QString& key) {
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}
}  // namespace

QString SettingsStore::get(const QString& app, const QString& section, const QString& key,
                           const QString& defaultValue) const {
    return entries(app).value(keyPath(section, key), defaultValue).toString();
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
// Every read of a setting reads its file, so in as few calls to the system as can be.
std::optional<QByteArray> bytesOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    QByteArray bytes;
    std::optional<QByteArray> read;
    for (char chunk[16384];;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) read = std::move(bytes);
            break;
        }
        bytes.append(chunk, got);
    }
    ::close(fd);
    return read;
}

// A scratch file, written whole or reported (unbuffered: every write is seen).
bool writeScratch(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.write(bytes) == bytes.size();
}

// A scratch file's path under a name this process never gave before: QSettings keeps what it
// read of a file and trusts the file's size and time to say it changed, which a change within the
// second keeps on a file system of whole-second times. So QSettings only reads and changes
// files under new names, never one it may have read before.
QString newScratchPath(const QTemporaryDir& scratch) {
    static quint64 given = 0;
    return scratch.filePath(QStringLiteral("%1.ini").arg(++given));
}

// The entries QSettings reads from bytes, from a copy of them.
std::optional<QMap<QString, QVariant>> entriesIn(const QTemporaryDir& scratch,
                                                 const QByteArray& bytes) {
    const QString copy = newScratchPath(scratch);
    if (!writeScratch(copy, bytes)) return std::nullopt;
    QSettings settings(copy, QSettings::IniFormat);
    return entriesOf(settings);
}

// A settings file's bytes and the entries QSettings reads from them.
struct ReadFile {
    QByteArray bytes;
    QMap<QString, QVariant> entries;
};

// QSettings writes its files itself and may report success where the disk kept only part of
// the file (its last bytes are flushed unchecked at the rename). So the change is made to a
// scratch copy, the copy's bytes are read back to see that they hold every entry, and those
// bytes are saved by the file layer, all or nothing. The new bytes with their entries, or nothing
// when a step failed; the scratch folder (made from `scratchTemplate`) is gone either way.
template <typename Change>
std::optional<ReadFile> changedFile(const QString& scratchTemplate, const QByteArray& current,
                                    Change& change) {
    QTemporaryDir scratch(scratchTemplate);
    const QString draft = newScratchPath(scratch);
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
    if (!bytes) return std::nullopt;
    const std::optional<QMap<QString, QVariant>> written = entriesIn(scratch, *bytes);
    if (written != entries) return std::nullopt;
    return ReadFile{*bytes, entries};
}

// The entries of a file's bytes, read from a scratch copy.
std::optional<ReadFile> readFile(const QString& scratchTemplate, const QByteArray& bytes) {
    QTemporaryDir scratch(scratchTemplate);
    if (!scratch.isValid()) return std::nullopt;
    const std::optional<QMap<QString, QVariant>> entries = entriesIn(scratch, bytes);
    if (!entries) return std::nullopt;
    return ReadFile{bytes, *entries};
}

// A settings file as this process last read or wrote it, by its path. Not a FileMemo: that
// stands only for plain files, and a settings file may be a link, which QSettings follows.
ReadFile& lastKnown(const QString& path) {
    static QHash<QString, ReadFile> files;
    return files[path];
}

// A step in a scratch folder in memory, else, where memory has no room (or no such folder),
// beside the settings file, not under TMPDIR: a full temporary folder must not stop a save the
// settings folder has room for. Hidden, and not named *.ini: never taken for settings.
template <typename Step>
std::optional<ReadFile> inScratch(const QString& dir, const QString& app, Step step) {
    std::optional<ReadFile> done =
        step(scratchTemplate(memoryFolder(), memoryName(dir), kScratchMark));
    return done ? done : step(scratchTemplate(dir, app, kScratchMark));
}
}  // namespace

// What the file holds now: read anew only where its bytes are not the ones last known. Nothing
// for a file that cannot be read, as QSettings reads nothing from it.
QMap<QString, QVariant> SettingsStore::entries(const QString& app) const {
    const QString path = filePath(app);
    const std::optional<QByteArray> bytes = bytesOf(path);
    if (!bytes) return {};
    ReadFile& known = lastKnown(path);  // a file not read yet: none, no entries
    if (known.bytes == *bytes) return known.entries;
    const std::optional<ReadFile> read = inScratch(
        dir_, app, [&bytes](const QString& scratch) { return readFile(scratch, *bytes); });
    if (!read) return {};
    known = *read;
    return known.entries;
}

template <typename Change>
SettingsSaved SettingsStore::save(const QString& app, Change change) const {
    QDir().mkpath(dir_);
    const QString path = filePath(app);
    errno = 0;
    const std::optional<QByteArray> current = bytesOf(path);
    // A step that failed without the system's word reads as an I/O error.
    const auto failed = [&path] {
        return SettingsSaved{path, fileFailureReason(errno ? errno : EIO)};
    };
    if (!current) return failed();
    const std::optional<ReadFile> changed = inScratch(
        dir_, app, [&](const QString& scratch) { return changedFile(scratch, *current, change); });
    if (!changed) return failed();
    const QString failure = saveFileFailure(path, changed->bytes);
    if (!failure.isEmpty()) return {path, failure};
    lastKnown(path) = *changed;
    return {path, QString()};
}

QString SettingsSaved::told() const {
    return QStringLiteral("设置文件未能保存：%1，%2").arg(shownPath(path), failure);
}

SettingsSnapshot::SettingsSnapshot(const SettingsStore& store, const QString& app)
    : path_(store.filePath(app)), existed_(QFileInfo::exists(path_)), bytes_(bytesOf(path_)) {}

bool SettingsSnapshot::restore() const {
    if (!bytes_) return false;
    return existed_ ? saveFile(path_, *bytes_) : !QFile::exists(path_) || QFile::remove(path_);
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const {
    return entries(app).contains(keyPath(section, key));
}

QStringList SettingsStore::keys(const QString& app, const QString& section) const {
    const QString group = keyPath(section, QString());
    QStringList keys;
    for (const QString& key : entries(app).keys())
        if (key.startsWith(group) && !key.sliced(group.size()).contains(QLatin1Char('/')))
            keys << key.sliced(group.size());
    return keys;
}

SettingsSaved SettingsStore::set(const QString& app, const QString& section, const QString& key,
                                 const QString& value) const {
    return setEntries(app, {{section, key, value}});
}

SettingsSaved SettingsStore::setMany(const QString& app, const QString& section,
                                     const QList<QPair<QString, QString>>& values) const {
    QList<SettingEntry> entries;
    for (const auto& [key, value] : values) entries.append({section, key, value});
    return setEntries(app, entries);
}

SettingsSaved SettingsStore::setEntries(const QString& app,
                                        const QList<SettingEntry>& entries) const {
    return save(app, [&](QSettings& settings) {
        for (const SettingEntry& entry : entries)
            settings.setValue(keyPath(entry.section, entry.key), entry.value);
    });
}

SettingsSaved SettingsStore::removeSection(const QString& app, const QString& section) const {
    return save(app, [&](QSettings& settings) {
        if (section.isEmpty()) {
            for (const QString& key : settings.childKeys()) settings.remove(key);
        } else {
            settings.remove(section);
        }
    });
}

SettingsSaved SettingsStore::removeKey(const QString& app, const QString& section,
                                       const QString& key) const {
    return save(app, [&](QSettings& settings) { settings.remove(keyPath(section, key)); });
}
