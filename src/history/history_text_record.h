#pragma once
// What the user's own settings file "<user>.ini" records of the texts that hold the user's
// draws, in section "HistoryText": the change number and a digest of the lines of the history
// text in place as last seen, of the last staged text, and of the file the last whole read
// read. A text's number is then known from its lines alone, across restarts, with no save
// after a rename.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The settings file the record lives in, for a snapshot taken before a change records.
QString textRecordFile(const QString& user);

// Inside a change's transaction, once the change took its number in `history`: records the
// staged text's lines under that number, in the history (so that the age of the text in place
// is known also where the settings file was put back from an older copy; the two newest are
// kept, the older being the text in place while the newer waits staged beside it) and in the
// settings. The text in place takes the number of the text staged before when it is that text
// (put in place since). Returns the digest recorded of the lines. Throws DbError when either
// cannot be written.
QString recordStagedText(const QString& user, Database& history, qint64 change,
                      const QStringList& lines);

// The change number of a history text of the user's holding these lines, as recorded when the
// program wrote it or the last whole read took it; nothing for a text it did not write (or that
// was edited since).
std::optional<qint64> writtenTextChange(const QString& user, const QStringList& lines);

// Records the text in place as holding the draws of this number: a text a rebuilt history was
// filled from whole, or a file a whole read took where the history text stands (then inside the
// read's transaction, in `history` too). Throws DbError when it cannot be written.
void recordTextInPlace(const QString& user, qint64 change, const QStringList& lines,
                       Database* history = nullptr);

// The history text as the program last put it in place: the number it was written under and the
// digest of its lines.
struct PlacedText {
    qint64 change = 0;
    QString digest;
};

// The text in place as last put there, whatever its lines are now: the newer of the history's
// record (history may be null: a history lost) and the settings'. In the settings, the staged
// text counts once it was put in place (it is not left beside the text) and, where the history is
// given, committed (the history passed through its number): one of a change that never
// committed is no state the text was ever in.
std::optional<PlacedText> textInPlaceRecord(const QString& user, Database* history);
std::optional<qint64> textInPlaceChange(const QString& user, Database* history);

// The number a change of the history takes: above the history's own and every number another
// copy of the draws carries (the filter copy open in g, the settings' record of the texts), so
// that a history put back from an older backup is behind its copies, never level with them.
qint64 advanceChangeAboveCopies(Database& history, const QString& user);

// The file a whole read took the history from, under the number the read gave the draws.
struct ReadRecord {
    QString path;
    qint64 change = 0;
    QString digest;
    // Whether the read is known to have committed; a record made before the commit says so
    // once the commit is confirmed, or the filter copy followed it (a record of an older
    // version says nothing of it).
    bool committed = true;
    // Whether the read took every line of its file: only then does its number vouch for the
    // file, which otherwise holds lines the history never got.
    bool tookEveryLine = true;
};

// A whole read's record is made in two steps around its commit: inside the read's transaction
// the file is recorded as a read not yet committed; after the commit the filter copy taking
// the read's number shows it committed, and where the copy could not follow, the record is
// confirmed. A process ended between the two leaves a read that no rebuild ranks above the
// copies known to be committed. Both throw DbError when the settings file cannot be saved.
void recordWholeRead(const QString& user, const QString& path, qint64 change,
                     const QStringList& lines, bool tookEveryLine);
void confirmWholeRead(const QString& user);
// filnum (may be null): the filter database found sound, whose copy takes the read's number
// only after the read committed.
std::optional<ReadRecord> recordedWholeRead(const QString& user, Database* filnum = nullptr);

// Settles the record of a whole read against the history as opened. A read whose number the
// history never reached (its process ended before the commit, or its file was lost with the
// history) is forgotten, or the next change, which takes that number, would tie with the read's
// file; a read the history passed through is confirmed. A settings file that cannot be saved
// keeps the record as it is until the next opening: a confirmation throws DbError then.
void settleReadRecord(const QString& user, Database& history);

// Records the number of a clear of the history, once committed. Best effort: without it a
// rebuild keeps the copies the clear replaced rather than losing any.
void recordClear(const QString& user, qint64 change);

// The numbers of the whole read and the clear the user confirmed last: each replaced every
// copy of the draws numbered below it.
std::vector<qint64> confirmedReplacements(const QString& user, Database* filnum = nullptr);

// Forgets everything recorded of the user's texts: a user deleted by the program leaves no
// record that would vouch for the texts of a new user of the same name.
bool forgetTextRecords(const QString& user);

// Whether these lines are the ones a record's digest was taken of.
bool sameLines(const QString& digest, const QStringList& lines);

// The highest change number the record holds for any text; 0 when none.
qint64 highestRecordedChange(const QString& user);

// A file of the user's draws moved to another name: when it is the file the last whole read
// took, the record follows it there, so a rebuild still finds the read's draws. Best effort: a
// record left behind names the file as gone, which the move itself is no failure of.
void followMovedFile(const QString& user, const QString& from, const QString& to);
