#pragma once
// What the user's own settings file "<user>.ini" records of the texts that hold the user's
// draws, in section "HistoryText": the change number and a digest of the lines of the history
// text in place as last seen, of the last staged text, and of the file the last whole read
// read. A text's number is then known from its lines alone, across restarts, with no save
// after a rename.
#include <QString>
#include <QStringList>
#include <optional>

// The settings file the record lives in, for a snapshot taken before a change records.
QString textRecordFile(const QString& user);

// Records the staged text's lines under its number; throws DbError when the settings file
// cannot be saved. The text in place takes the number of the text staged before when it is
// that text (put in place since).
void recordStagedText(const QString& user, qint64 change, const QStringList& lines);

// The change number of a history text of the user's holding these lines, as recorded when the
// program wrote it; nothing for a text it did not write (or that was edited since).
std::optional<qint64> writtenTextChange(const QString& user, const QStringList& lines);

// The file a whole read took the history from, under the number the read gave the draws.
struct ReadRecord {
    QString path;
    qint64 change = 0;
    QString digest;
};

// Records the file of a whole read; throws DbError when the settings file cannot be saved.
void recordWholeRead(const QString& user, const QString& path, qint64 change,
                     const QStringList& lines);
std::optional<ReadRecord> recordedWholeRead(const QString& user);
// A record above the history's number is of a read the history does not hold: one whose process
// ended before its commit, or one whose file was lost with the history (the rebuild took an older
// copy). It is forgotten, or the next change, which takes that number, would tie with the read's
// file. Best effort: a settings file that cannot be saved keeps it until the next opening.
void forgetReadAbove(const QString& user, qint64 historyChange);

// Whether these lines are the ones a record's digest was taken of.
bool sameLines(const QString& digest, const QStringList& lines);

// The highest change number the record holds for any text; 0 when none.
qint64 highestRecordedChange(const QString& user);
