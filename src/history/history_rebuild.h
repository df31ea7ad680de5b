#pragma once
// Rebuilding a lost history database from the copies of the user's draws that survive it: the
// filter database's copy, a staged text left by a change that ended half way, the file the last
// whole read took the draws from, and the user's history text. Each carries the change number of
// the draws it holds (history/draws_change.h); the rebuilt history takes the newest, and no copy is
// overwritten by an older one or removed.
#include <QString>
#include <optional>
#include <vector>

#include "history/append_draws.h"
#include "history/history_text_record.h"

class Database;

struct DrawsCopy {
    enum class Kind { StagedText, ReadFile, FilterCopy, HistoryText };
    Kind kind = Kind::HistoryText;
    QString path;           // the file that holds it
    qint64 change = 0;      // the change number of its draws; 0 when none is known
    bool numbered = false;  // whether its number was recorded (a text the settings know)
    std::vector<NewDraw> draws;
    int unreadable = 0;   // lines or rows that hold no draw
    int beyondLimit = 0;  // draws past the history's limit, left out
};

struct HistoryRebuild {
    std::optional<DrawsCopy> source;  // the newest copy; none when no copy survives
    std::vector<DrawsCopy> older;     // the other copies found
    qint64 change = 0;  // the number the rebuilt history carries: above every copy's and record's
    // The last whole read's file where it is newer than the source but gone or changed.
    std::optional<ReadRecord> lostRead;
};

// Looks for the user's copies. filnum is the filter database when it was found sound (null
// otherwise: a template copy holds nothing of the user's). The newest is the copy with the
// highest change number; between equals, the one with draws, then the staged text before the
// read file before the filter copy before the history text. A staged text the settings do not
// know is at least as new as the history text, which it was to replace. A read file counts only
// while it holds the lines the read took.
HistoryRebuild planHistoryRebuild(Database* filnum, const QString& user);

// Whether a history database found missing was lost, and so is rebuilt rather than started
// empty: the copies found hold draws of the user's (a history text only where the settings
// recorded it), and the user's folder vouches that they are this user's (its filter copy
// holds draws, or its filter database followed a history and took its number). filnum is the
// filter database when it was found sound.
bool historyWasLost(const HistoryRebuild& rebuild, Database* filnum);

// The number a history made from the template takes, so that no surviving copy outranks its
// draws (nor, after its first change, any later draws): above the filter copy's number (filnum
// may be null) and every number the settings recorded for the user's texts.
qint64 numberAboveSurvivingCopies(Database* filnum, const QString& user);

// Fills the blank history database at path with the source's draws (every statistic, Ylqs,
// Gailv) and its change number, and syncs it. Throws DbError when anything could not be
// stored, so that the caller moves nothing.
void fillRebuiltHistory(const QString& path, const HistoryRebuild& rebuild);

// Once the rebuilt history is in place: a staged text that was its source takes the history
// text's place; one older than the source is kept aside under a dated name. The history text
// otherwise stays as it is. What the user is told: the source and the draws read back, lines
// that were no draws, and what became of the other copies.
QString settleRebuiltHistory(const HistoryRebuild& rebuild, const QString& user);
