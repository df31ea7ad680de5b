#pragma once
// The history text: one draw per line, an optional seven-digit issue and a blank, then the
// three digits; GBK with CR LF. The line rules of both reads and the user's own copy.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "history/append_draws.h"
#include "history/copy_verdict.h"
#include "storage/settings_store.h"
#include "storage/text_file.h"

class Database;

// The issue after the given one (no rollover at a year's end; never past the 32-bit range).
int32_t nextIssue(int32_t issue);

// One line by the read rules. An issue line has at least 11 characters of which the first
// seven are ASCII digits; its digit part is the (at most nine) characters from the ninth.
// Any other line is all digit part and takes previousIssue + 1. The digit part, trimmed,
// must be exactly three ASCII digits ("012" passes; "7", "+12", "1e2", "1000" do not).
std::optional<NewDraw> parseHistoryLine(const QString& line, int32_t previousIssue);

// The append read's pre-filter: the number formed by the first (up to) seven characters
// must lie above the last issue held. Lines without an issue ("456") compare as they are.
bool isAboveIssue(const QString& line, int32_t lastIssue);

// The draws a read takes from a file, how many more draw lines it had to leave out because
// the history holds at most kMaxDraws draws, and how many lines (blank ones aside) were no
// draw line at all.
struct ParsedHistory {
    std::vector<NewDraw> draws;
    int beyondLimit = 0;
    std::vector<NewDraw> beyond;  // those draws, in file order
    int unreadable = 0;
    QStringList skipped;  // those lines, as they stand
};

// Every draw of the parse, those past the limit too, in file order.
std::vector<NewDraw> everyDraw(const ParsedHistory& parsed);

// Draws of a whole read, in file order: the first 4096, issue numbers taken as they stand.
ParsedHistory parseWholeHistory(const QStringList& lines);
// Draws of an append read: lines above lastIssue, in file order, up to freeSlots draws.
// A line without an issue follows the draw taken before it (lastIssue for the first).
ParsedHistory parseAppendedHistory(const QStringList& lines, int32_t lastIssue, int freeSlots);

// Told after a read (or a rebuild from a text) that left draws out for the 4096-draw limit:
// `notRead` (each once), and the file that still holds them (none where no file does).
QString drawsNotReadText(const std::vector<NewDraw>& notRead, const QString& keptIn);
// The online update's confirmation where its download holds more draws than the limit, with
// the way to keep the newest draws instead: the game's text download, saved as `textPath`, with
// its oldest lines taken out, read whole.
QString downloadBeyondLimitText(int draws, int32_t lastKeptIssue, const QString& textPath);

// A line as written: "IIIIIII DDD" (issue zero-padded to seven), or "DDD" for issue 0.
QString historyTextLine(int32_t issue, const DrawTriple& digits);

// "<user> 3D号码.TXT" in a folder, and the user's own copy in the program folder's
// folder "数字历史号码".
QString historyTextName(const QString& user);
QString userHistoryTextPath(const QString& user);

// The user's history text of an action that changes the history, put in place only after the
// action's commit, so that a process ended at any moment never leaves the text ahead of the
// database: inside the transaction the new text is written beside the user's text (the
// staged text, "<text>.new"), after the commit it is renamed over the text. A staged text
// that is left over is settled by bringHistoryTextInLine.
class HistoryTextChange {
  public:
    HistoryTextChange() = default;
    // A staged text that was never put in place (the action rolled back) is removed, and the
    // settings' record of it undone.
    ~HistoryTextChange();
    HistoryTextChange(const HistoryTextChange&) = delete;
    HistoryTextChange& operator=(const HistoryTextChange&) = delete;

    // Inside the transaction, after the change took its number in `history`: writes the text
    // of draws 1..count beside the user's text, and the settings record it under that number.
    // A text or record that cannot be written throws DbError, so the action is rolled back. A
    // missing folder "数字历史号码" stages nothing and is no failure.
    void stage(Database& history, const decltype(Module1::DrawDigits)& draws, int count);
    // After the commit: the staged text replaces the user's text, which is first kept under a
    // dated name where the history lacks some of its draws (an edit by hand, a text the
    // history was not rebuilt from). A refused rename is tried once more; when that or the
    // keeping fails the user is told, and the staged text stays, for the next change or
    // opening of the user's history to put in place.
    void place();

    struct TextToKeep {
        DrawsCopy copy;
        CopyVerdict verdict;
    };

  private:
    bool staged_ = false;
    bool placing_ = false;
    std::optional<TextToKeep> textToKeep_;
    // The history's draws once the change commits, copied: the draws staged may be gone by then.
    std::vector<NewDraw> committedDraws_;
    QStringList notices_;  // what staging kept, told once the change committed
    // The settings file as it was before the record, put back when the action rolls back.
    std::optional<SettingsSnapshot> record_;
};

// The staged text beside the user's history text.
QString stagedHistoryTextPath(const QString& user);

// Run when the main window has loaded the user's history. A staged text left beside the user's text
// (a plain file: a link in its place is removed, never what it points to) belongs to an action that
// ended between writing it and putting it in place. When it holds the history as loaded, the action
// committed and the staged text is put in place. Otherwise the action never committed, and the
// staged text is removed, unless it holds draws the history lacks: then it is kept under a dated
// name and the user told. The user's text stays as it is (the user may have edited it, or kept it
// after clearing the history to read it later). Costs one lookup of a file name when nothing is
// left over. The record of the last whole read is settled here too (settleReadRecord), and the
// removals no copy can hold any more are forgotten (forgetSpentRemovals).
void bringHistoryTextInLine();
