#include "history/history_text_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "common/state.h"
#include "history/draws_change.h"
#include "history/history_lines.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/plain_files.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"

namespace {

// Not "FDL<user>", which holds a section per typed draw and would make every change's save
// slow: the user's own small settings file.
const QString kSection = QStringLiteral("HistoryText");
const QString kTextChange = QStringLiteral("TextChange");
const QString kTextDigest = QStringLiteral("TextDigest");
const QString kStagedChange = QStringLiteral("StagedChange");
const QString kStagedDigest = QStringLiteral("StagedDigest");
const QString kReadPath = QStringLiteral("ReadPath");
const QString kReadChange = QStringLiteral("ReadChange");
const QString kReadDigest = QStringLiteral("ReadDigest");
// The number of the last clear of the history.
const QString kClearChange = QStringLiteral("ClearChange");
// "1" while the read is not known to have committed; absent once it is.
const QString kReadPending = QStringLiteral("ReadPending");
// "1" where the read left lines of its file out (lines that are no draw, draws past the limit).
const QString kReadPartly = QStringLiteral("ReadPartly");
// The history database's own record of the texts it put in place.
const QString kPlacedTable = QStringLiteral("PlacedText");

QString recorded(const QString& user, const QString& key) {
    return settings().get(user, kSection, key);
}

std::optional<qint64> recordedNumber(const QString& user, const QString& key) {
    bool ok = false;
    const qint64 number = recorded(user, key).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString linesDigest(const QStringList& lines) {
    return QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

std::optional<QString> fileDigest(const QString& path) {
    if (!isPlainFile(path)) return std::nullopt;
    const std::optional<QStringList> lines = readGbkLines(path);
    return lines ? std::optional<QString>(linesDigest(*lines)) : std::nullopt;
}

// Whether the staged text of these lines was put in place: no staged text is left beside the
// text, or the text holds its lines (a staged text left beside it is then a later one).
bool putInPlace(const QString& user, const QString& digest) {
    return !isPlainFile(stagedHistoryTextPath(user)) ||
           fileDigest(userHistoryTextFile(user)) == digest;
}

// The history's record of a text it puts in place, the newest two kept.
void recordInHistory(Database& history, qint64 change, const QString& digest) {
    history.run(
        QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([Number] INTEGER NOT NULL, [Digest] TEXT)")
            .arg(kPlacedTable));
    // The newest record below this change stays beside it; every other goes.
    history.run(QStringLiteral("DELETE FROM [%1] WHERE [Number] >= ? OR [Number] < (SELECT "
                               "MAX([Number]) FROM [%1] WHERE [Number] < ?)")
                    .arg(kPlacedTable),
                {change, change});
    history.run(
        QStringLiteral("INSERT INTO [%1] ([Number], [Digest]) VALUES (?, ?)").arg(kPlacedTable),
        {change, digest});
}

void save(const QString& user, const QList<QPair<QString, QString>>& values) {
    if (const SettingsSaved saved = settings().setMany(user, kSection, values); !saved)
        throw DbError(saved.told());
}

}  // namespace

QString textRecordFile(const QString& user) { return settings().filePath(user); }

QString recordStagedText(const QString& user, Database& history, qint64 change,
                         const QStringList& lines) {
    QList<QPair<QString, QString>> values;
    // The text staged last was put in place where none is left beside the text (or the text
    // holds its lines): the text in place was written under its number, edited since or not.
    // One of a change that never committed is no state the text was ever in.
    const QString stagedDigest = recorded(user, kStagedDigest);
    const std::optional<qint64> staged = recordedNumber(user, kStagedChange);
    if (!stagedDigest.isEmpty() && staged && *staged < change &&
        *staged >= recordedNumber(user, kTextChange).value_or(0) &&
        putInPlace(user, stagedDigest) && heldDrawsChange(history, *staged))
        values << qMakePair(kTextChange, QString::number(*staged))
               << qMakePair(kTextDigest, stagedDigest);
    const QString digest = linesDigest(lines);
    recordInHistory(history, change, digest);
    values << qMakePair(kStagedChange, QString::number(change)) << qMakePair(kStagedDigest, digest);
    save(user, values);
    return digest;
}

std::optional<qint64> writtenTextChange(const QString& user, const QStringList& lines) {
    const QString digest = linesDigest(lines);
    for (const auto& [changeKey, digestKey] :
         {std::pair{kStagedChange, kStagedDigest}, std::pair{kTextChange, kTextDigest}}) {
        const std::optional<qint64> change = recordedNumber(user, changeKey);
        if (change && recorded(user, digestKey) == digest) return change;
    }
    // The lines the last whole read took (a read of the history text itself, say): a number
    // the history holds only where that read committed, and that vouches for the text only
    // where the read took every line of it.
    if (const std::optional<ReadRecord> read = recordedWholeRead(user);
        read && read->tookEveryLine && read->digest == digest)
        return read->change;
    return std::nullopt;
}

void recordTextInPlace(const QString& user, qint64 change, const QStringList& lines,
                       Database* history) {
    const QString digest = linesDigest(lines);
    if (history) recordInHistory(*history, change, digest);
    save(user, {qMakePair(kTextChange, QString::number(change)), qMakePair(kTextDigest, digest)});
}

namespace {

// The history's record: its newest text, or the one before while that newest waits staged
// beside the text in place (a rename refused after the commit, or the change's own transaction).
std::optional<PlacedText> historyPlacedText(Database& history, const QString& user) {
    if (!history.hasTable(kPlacedTable)) return std::nullopt;
    Statement rows = history.prepare(
        QStringLiteral("SELECT [Number], [Digest] FROM [%1] ORDER BY [Number] DESC LIMIT 2")
            .arg(kPlacedTable));
    std::vector<PlacedText> placed;
    while (rows.next()) placed.push_back({rows.integer(0), rows.value(1).toString()});
    if (placed.empty()) return std::nullopt;
    if (putInPlace(user, placed.front().digest)) return placed.front();
    if (placed.size() < 2) return std::nullopt;
    return placed[1];
}

std::optional<PlacedText> settingsPlacedText(const QString& user, Database* history) {
    const std::optional<qint64> staged = recordedNumber(user, kStagedChange);
    const std::optional<qint64> text = recordedNumber(user, kTextChange);
    const QString stagedDigest = recorded(user, kStagedDigest);
    const bool stagedPlaced = staged && putInPlace(user, stagedDigest) &&
                              (!history || heldDrawsChange(*history, *staged));
    if (stagedPlaced && *staged >= text.value_or(0)) return PlacedText{*staged, stagedDigest};
    if (text) return PlacedText{*text, recorded(user, kTextDigest)};
    return std::nullopt;
}

}  // namespace

std::optional<PlacedText> textInPlaceRecord(const QString& user, Database* history) {
    const std::optional<PlacedText> fromHistory =
        history ? historyPlacedText(*history, user) : std::nullopt;
    const std::optional<PlacedText> fromSettings = settingsPlacedText(user, history);
    if (!fromHistory) return fromSettings;
    if (!fromSettings || fromHistory->change >= fromSettings->change) return fromHistory;
    return fromSettings;
}

std::optional<qint64> textInPlaceChange(const QString& user, Database* history) {
    const std::optional<PlacedText> placed = textInPlaceRecord(user, history);
    return placed ? std::optional<qint64>(placed->change) : std::nullopt;
}

qint64 advanceChangeAboveCopies(Database& history, const QString& user) {
    qint64 above = highestRecordedChange(user);
    if (g.dbFilnum && g.dbFilnum.get() != &history)
        above = std::max(above, drawsChangeNumber(*g.dbFilnum));
    return advanceHistoryChange(history, above);
}

void recordWholeRead(const QString& user, const QString& path, qint64 change,
                     const QStringList& lines, bool tookEveryLine) {
    save(user,
         {qMakePair(kReadPath, path), qMakePair(kReadChange, QString::number(change)),
          qMakePair(kReadDigest, linesDigest(lines)), qMakePair(kReadPending, QStringLiteral("1")),
          qMakePair(kReadPartly, tookEveryLine ? QString() : QStringLiteral("1"))});
}

void confirmWholeRead(const QString& user) { save(user, {qMakePair(kReadPending, QString())}); }

std::optional<ReadRecord> recordedWholeRead(const QString& user, Database* filnum) {
    const QString path = recorded(user, kReadPath);
    const std::optional<qint64> change = recordedNumber(user, kReadChange);
    if (path.isEmpty() || !change) return std::nullopt;
    const bool committed =
        recorded(user, kReadPending).isEmpty() || (filnum && drawsChangeNumber(*filnum) >= *change);
    return ReadRecord{path, *change, recorded(user, kReadDigest), committed,
                      recorded(user, kReadPartly).isEmpty()};
}

void settleReadRecord(const QString& user, Database& history) {
    const std::optional<ReadRecord> read = recordedWholeRead(user);
    if (!read) return;
    if (!heldDrawsChange(history, read->change))
        settings().setMany(user, kSection,
                           {qMakePair(kReadPath, QString()), qMakePair(kReadChange, QString()),
                            qMakePair(kReadDigest, QString()), qMakePair(kReadPending, QString()),
                            qMakePair(kReadPartly, QString())});
    else if (!read->committed)
        confirmWholeRead(user);
}

void recordClear(const QString& user, qint64 change) {
    settings().setMany(user, kSection, {qMakePair(kClearChange, QString::number(change))});
}

std::vector<qint64> confirmedReplacements(const QString& user, Database* filnum) {
    std::vector<qint64> numbers;
    if (const std::optional<ReadRecord> read = recordedWholeRead(user, filnum);
        read && read->committed)
        numbers.push_back(read->change);
    if (const std::optional<qint64> clear = recordedNumber(user, kClearChange))
        numbers.push_back(*clear);
    return numbers;
}

bool forgetTextRecords(const QString& user) {
    const QStringList keys{kTextChange, kStagedChange, kReadPath, kClearChange};
    const bool recorded = std::ranges::any_of(
        keys, [&user](const QString& key) { return settings().contains(user, kSection, key); });
    return !recorded || settings().removeSection(user, kSection);
}

bool sameLines(const QString& digest, const QStringList& lines) {
    return !digest.isEmpty() && linesDigest(lines) == digest;
}

qint64 highestRecordedChange(const QString& user) {
    qint64 highest = 0;
    for (const QString& key : {kTextChange, kStagedChange, kReadChange, kClearChange})
        highest = std::max(highest, recordedNumber(user, key).value_or(0));
    return highest;
}

void followMovedFile(const QString& user, const QString& from, const QString& to) {
    const QString read = recorded(user, kReadPath);
    if (read.isEmpty() || QFileInfo(read).absoluteFilePath() != QFileInfo(from).absoluteFilePath())
        return;
    settings().setMany(user, kSection, {qMakePair(kReadPath, QFileInfo(to).absoluteFilePath())});
}
