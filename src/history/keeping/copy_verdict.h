#pragma once
// How a copy of the user's draws stands to the history about to replace it: whether anything of
// it would be lost were it overwritten or removed, and what a notice of it counts.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "history/history_lines.h"
#include "history/keeping/draws_copies.h"

class Database;

// Draws as sorted, distinct numbers, one per issue and digits: what the replaced copies compare.
using DrawKeys = std::vector<qint64>;
DrawKeys drawKeysOf(const std::vector<NewDraw>& draws);
// Whether every draw of `draws` is among `held`.
bool keysAmong(const DrawKeys& draws, const DrawKeys& held);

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
    // Where it clashes: how many of its lacking draws stand at issues the history does not
    // give (a whole read of it adds them besides the clashing ones), and their lowest and
    // highest issue.
    int added = 0;
    int32_t firstAdded = 0, lastAdded = 0;
    // Where the copy lacks draws: the history's draws, and how many of them the copy lacks
    // (those a whole read of the copy would replace, its clashing issues among them).
    int historyDraws = 0;
    int historyOnly = 0;
    // An append read of the copy brings back every draw the history lacks and nothing else: they
    // all stand above the history's last issue, each issue once, and fit beside its draws.
    bool appendBringsBack = false;
    // Where a whole read is about to replace the history (`alsoHeld`): the draws of the file it
    // takes, which the history holds once the read is done; -1 otherwise.
    int readDraws = -1;
    // The copy's draws the user removed from the history after the copy was made: not lacking,
    // and left out of the kept file (history/removed_draws.h).
    std::vector<NewDraw> removed;
    // The history's draws the copy was judged against, where judgeCopy looked at them: the
    // replaced copies let go what these hold (history/replaced_copies.h).
    std::shared_ptr<const DrawKeys> history;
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

// An append read takes a text's draws above the history's last issue until the history holds
// the limit: whether, from a text of `textDraws` (every draw of it, in file order), it brings
// back exactly `lacking`: they are the text's draws above that issue, no two of one issue, and
// all fit beside the history's.
bool appendBringsBack(const std::vector<NewDraw>& textDraws, const std::vector<NewDraw>& history,
                      const std::vector<NewDraw>& lacking);

// The draws of `draws` that `held` lacks, each once: a notice counts draws, not lines, and the
// same issue and digits given twice are one draw.
std::vector<NewDraw> drawsNotAmong(const std::vector<NewDraw>& draws,
                                   const std::vector<NewDraw>& held = {});
// The lowest and the highest issue among the draws, whatever their order; 0 and 0 for none.
std::pair<int32_t, int32_t> issueRange(const std::vector<NewDraw>& draws);
// The draws of `lacking` (draws `held` lacks) at an issue `held` gives with other digits, each
// with both digit sets; the other draws of `lacking` go to *rest.
std::vector<IssueClash> issueClashes(const std::vector<NewDraw>& lacking,
                                     const std::vector<NewDraw>& held, std::vector<NewDraw>* rest);
