#pragma once
// Nothing of the user's draws is thrown away. Before the program overwrites or removes a file
// that holds draws (the history text rewritten after a change, a staged text, the filter
// database's copy copied afresh, the copies a rebuild passes over), it asks judgeCopy whether
// the history holds that file's draws; where it does not, the file is kept under a dated name
// beside it and the user is told, whatever rule chose the history's draws.
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "history/draws_copies.h"

class Database;

// An issue the history and a copy give two different digit sets.
struct IssueClash {
    int32_t issue = 0;
    DrawTriple held{};  // the history's
    DrawTriple copy{};
};

// How a copy stands to the history about to replace it.
struct CopyVerdict {
    bool absorbed = true;  // nothing of it would be lost
    // Every line of it is a draw the history holds: absorbed by what it holds, not on a sign
    // that it is an earlier state (history/replaced_copies.h).
    bool heldWhole = false;
    // Its draws the history does not hold, those past the limit too, each once.
    int lacking = 0;
    // The lowest and the highest issue among them; 0 where none is known.
    int32_t firstLacking = 0, lastLacking = 0;
    // The history's draws and the copy's in one text, by issue, where a whole read of that text
    // brings every draw of both back at once: each gives every issue once and no issue two
    // digit sets, and all fit the history (a text's lines that are no draws go at the end of
    // it). Empty otherwise, and where the history holds every draw of the copy.
    std::vector<NewDraw> together;
    std::vector<IssueClash> clashes;
    // Where the copy lacks draws: the history's draws, and how many of them the copy lacks
    // (those a whole read of the copy would replace, its clashing issues among them).
    int historyDraws = 0;
    int historyOnly = 0;
    // The copy's draws the user removed from the history after the copy was made: not lacking,
    // and left out of the kept file (history/removed_draws.h).
    std::vector<NewDraw> removed;
};

// A copy is absorbed when it is an earlier state of the history's own draws (its lines are
// the ones recorded for its number, and the history passed through that number), or when every
// line of it is a draw the history holds or one the user removed from it after the copy was made
// (history/removed_draws.h). `historyDraws` gives the history's draws; it is asked only when the
// number does not settle it. `alsoHeld`: draws of another file that stays (the file a read is
// about to take), which the copy need not keep and which go into the kept file, but which are
// not the history's in what the notice counts.
CopyVerdict judgeCopy(const DrawsCopy& copy, Database& history,
                      const std::function<std::vector<NewDraw>()>& historyDraws,
                      const std::vector<NewDraw>& alsoHeld = {});

// The second half of that rule alone: whether every line of the copy is a draw among `draws`,
// `removed` or `alsoHeld`.
CopyVerdict judgeByDraws(const DrawsCopy& copy, const std::vector<NewDraw>& draws,
                         const std::vector<NewDraw>& removed = {},
                         const std::vector<NewDraw>& alsoHeld = {});

// The same for a database's copy of the draws (the filter database's); the copy read is left in
// *copy for keepCopy and setAsideReplaced. Nothing is left where the database holds no copy.
CopyVerdict judgeDatabaseCopy(Database& db, Database& history, std::optional<DrawsCopy>* copy);

// "<stem>yyyyMMdd-HHmmss.TXT" in the folder, now, with "-2", "-3", … added where a file or link
// has that name (or it is `besides`, a name about to be made).
QString freeStampedPath(const QString& folder, const QString& stem, const QString& besides = {});
// Whether a file name is one freeStampedPath gives for the stem, compared as it is, so that a
// name holding "[", "*" or "?" takes no other user's.
bool isStampedName(const QString& name, const QString& stem);

// "<user> 保留 yyyyMMdd-HHmmss.TXT" in the folder, a name no file has yet (nor `besides`,
// a name about to be made).
QString keptDrawsPath(const QString& folder, const QString& user, const QString& besides = {});

// The history's draws as a history text's bytes.
QByteArray historyTextBytes(const std::vector<NewDraw>& draws);

// Keeps a copy that is not absorbed under a dated name in its folder, with a notice saved first
// (history/kept_notices.h), and returns that notice. Where the history's draws and the copy's go
// together, the kept file is that text, and a text kept so is removed, or, where it has lines
// that are no draws, kept under a second dated name as it is; otherwise a text is
// renamed, a database's copy is written out as a history text, and a whole read's file, which
// the program never overwrites, stays where it is. A copy whose every draw is in a file kept
// before is only removed (a text) or passed over, and nothing is told. Throws DbError when the
// copy could not be kept, and then nothing was changed.
// textStays: a text not kept with the history's draws is copied, not moved, and stays in place
// until the next change overwrites it (which then finds it kept).
QString keepCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user,
                 bool textStays = false);

// Shows what keepCopy (or a writer that could not keep a copy) told, in a warning box, and then
// forgets the notice as told. Nothing for an empty notice.
void tellKept(const QString& notice);

// "（第 A 期至第 B 期）", or "（第 A 期）", as a notice names the issues from first to last;
// nothing where they are not known.
QString issueSpan(int32_t first, int32_t last);

// The draws of `draws` that `held` lacks, each once: a notice counts draws, not lines, and the
// same issue and digits given twice are one draw.
std::vector<NewDraw> drawsNotAmong(const std::vector<NewDraw>& draws,
                                   const std::vector<NewDraw>& held = {});
// The lowest and the highest issue among the draws, whatever their order; 0 and 0 for none.
std::pair<int32_t, int32_t> issueRange(const std::vector<NewDraw>& draws);

// Whether the file bears a name keptDrawsPath gives the user: a read leaves such a file as it is.
bool isKeptDrawsFile(const QString& path, const QString& user);

// A file name of the longest form keptDrawsPath gives, for the limit of a user's name.
QString longestKeptDrawsName(const QString& user);
