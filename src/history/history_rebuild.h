#pragma once
// Rebuilding a lost history database from the copies of the user's draws that survive it: the
// filter database's copy, a staged text left by a change that ended half way, the file the last
// whole read took the draws from, and the user's history text. Each carries the change number of
// the draws it holds (history/draws_change.h); the rebuilt history takes the newest, and no copy is
// overwritten by an older one or removed.
#include <QString>
#include <optional>
#include <vector>

#include "history/history_text_record.h"
#include "history/keeping/draws_copies.h"

class Database;

struct HistoryRebuild {
    std::optional<DrawsCopy> source;  // the newest copy; none when no copy survives
    std::vector<DrawsCopy> older;     // the other copies found
    // The numbers of the copies the rebuilt history holds whole: the source's, and those of
    // older copies whose draws are all in it. A copy of such a number is absorbed.
    std::vector<qint64> held;
    qint64 change = 0;  // the number the rebuilt history carries: above every copy's and record's
    // The last whole read's file where it is newer than the source but gone or changed.
    std::optional<ReadRecord> lostRead;
};

// Looks for the user's copies. filnum is the filter database when it was found sound (null
// otherwise: a template copy holds nothing of the user's). The newest is the copy with the
// highest change number, a whole read not known to have committed ranking below every other;
// between equals, a text edited since it was written (the edit is newer than its number), then
// the one with draws, then the staged text before the read file before the filter copy before
// the history text. A staged text the settings do not know is at least as new as the history
// text, which it was to replace. A read file counts only while it holds the lines the read took.
HistoryRebuild planHistoryRebuild(Database* filnum, const QString& user);

// Whether a history database found missing was lost, and so is rebuilt rather than started
// empty: a copy holds draws of the user's. The filter copy found sound is the user's; a text
// is where the settings recorded it (the program's "删除用户" forgets the record, so a new user of
// a deleted user's name starts empty).
bool historyWasLost(const HistoryRebuild& rebuild);

// The number a history made from the template takes, so that no surviving copy outranks its
// draws (nor, after its first change, any later draws): above the filter copy's number (filnum
// may be null) and every number the settings recorded for the user's texts.
qint64 numberAboveSurvivingCopies(Database* filnum, const QString& user);

// Fills the blank history database at path with the source's draws (every statistic, Ylqs,
// Gailv), its change numbers and what the user is to be told of it, and syncs it. Throws
// DbError when anything could not be stored, so that the caller moves nothing.
void fillRebuiltHistory(const QString& path, const HistoryRebuild& rebuild, const QString& told);

// What a rebuilt history put in place is to tell the user, until forgetRebuildNotice once its
// box was answered: a rebuild whose process ended before it told it is told by the next opening.
// Empty when there is none.
QString rebuildNotice(Database& history);
void forgetRebuildNotice(Database& history);

// Where the draws came from and how many were read back.
QString rebuiltSourceText(const HistoryRebuild& rebuild, const QString& user);

// Once the rebuilt history is in place: a staged text that was its source takes the history
// text's place; every other copy passed over whose draws the history lacks is kept under a
// dated name beside it (a whole read's file is left as it is), and an absorbed staged text is
// removed. What the user is told of these, empty when nothing is. The filter copy follows the
// history afterwards, through the same rule.
QString settleRebuiltHistory(const HistoryRebuild& rebuild, const QString& user, Database& history);
