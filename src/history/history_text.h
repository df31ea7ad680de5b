#pragma once
// The user's history text as the changes of the history write it (staged beside it, put in
// place after the commit), and what a read is told of draws past the history's limit. The
// text's lines are history/history_lines.h.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "history/history_lines.h"
#include "history/keeping/copy_verdict.h"
#include "storage/settings_store.h"

class Database;

// Told after a read (or a rebuild from a text) that left draws out for the 4096-draw limit:
// `notRead` (each once), and the file that still holds them (none where no file does).
QString drawsNotReadText(const std::vector<NewDraw>& notRead, const QString& keptIn);
// The online update's confirmation where its download holds more draws than the limit, with
// the way to keep the newest draws instead: the game's text download, saved as `textPath`, with
// its oldest lines taken out, read whole.
QString downloadBeyondLimitText(int draws, int32_t lastKeptIssue, const QString& textPath);

// Whether a folder, not a link to one, stands at path: no text to take or rename, and no name a
// text can go to until the player moves it.
bool isFolderAt(const QString& path);
// Why no text goes where a folder stands at its name, and what the player does about it.
QString folderAtTextNameText();
// Why no history text can go where the user's text is named `path`, and what the player does
// about it: a folder stands there, or a link there leads nowhere or to a folder. Empty where a
// text may go. No change or read moves the folder or mends the link: the player does.
QString whyNoTextGoesAt(const QString& path);

// The user's history text of an action that changes the history, put in place only after the
// action's commit, so that a process ended at any moment never leaves the text ahead of the
// database: inside the transaction the new text is written beside the user's text (the
// staged text, "<text>.new"), after the commit it is renamed over the text. A staged text
// that is left over is settled by bringHistoryTextInLine. Where the text is a link, the file it
// leads to is the text (userHistoryTextFile): all of this happens beside that file, and the link
// stays. Where the link leads nowhere (a disk not mounted) or to a folder, nothing is staged and
// the change tells why once done: the next change writes the text whole.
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
    // missing folder "数字历史号码" stages nothing and is no failure; nor does a link into a
    // folder that is gone, which the change tells of once done.
    void stage(Database& history, const decltype(Module1::DrawDigits)& draws, int count);
    // After the commit: the staged text replaces the user's text, which is first taken aside in
    // one rename and then judged by the bytes taken (history/keeping/taken_text.h): kept under a
    // dated name where the history lacks some of its draws (an edit by hand, a text the history
    // was not rebuilt from), and told once the staged text is in place. A text an editor saves
    // in its place meanwhile is taken and judged in turn: the staged text goes only where none
    // stands. A refused placing is tried once more; when that or the keeping fails the user is
    // told, and the staged text stays, for the next change or opening of the user's history to
    // put in place.
    void place();

  private:
    // The text staged, as written: put in place by place(), and then remembered as the text in
    // place.
    struct StagedText {
        QByteArray bytes;
        QString digest;              // of its lines, as recorded
        std::vector<NewDraw> draws;  // the history's once the change commits
    };
    std::optional<StagedText> staged_;
    bool placing_ = false;
    Database* history_ = nullptr;
    QStringList notices_;  // what staging kept, told once the change committed
    // The settings file as it was before the record, put back when the action rolls back.
    std::optional<SettingsSnapshot> record_;
};

using HistoryDraws = std::function<std::vector<NewDraw>()>;

// Puts the user's staged text in the history text's place, the history holding `draws`. The text
// standing there is first taken aside in one rename, then judged by the bytes taken, and kept,
// put among the replaced copies or let go (history/keeping/taken_text.h); a text saved in its
// place meanwhile is taken in turn, and the staged text goes only where none stands. What keeping
// told goes to `told`, to be shown once the files are in place. The reason it failed, empty when
// placed: the staged text then stays, and the text taken goes back where nothing stands in its
// place; where it cannot (a full disk that refuses the copy putting it back) or a file stands
// there now, the reason ends saying where the player's text waits. A folder at the text's name,
// or a link there that leads nowhere or to a folder (whyNoTextGoesAt), ends the placing at once.
// Throws DbError where a text could not be taken or kept: the text is then as it was (or waits
// where the message says). `savedNow` where the caller saved the staged text, so that it is on
// the disk already.
QString placeStagedText(Database& history, const QString& user, const HistoryDraws& draws,
                        QStringList& told, bool savedNow = false);

// Run when the main window has loaded the user's history. A staged text left beside the user's text
// (a plain file: a link in its place is removed, never what it points to) belongs to an action that
// ended between writing it and putting it in place. When it holds the history as loaded, the action
// committed and the staged text is put in place, where a link at the text's name leads nowhere
// too (the action ended after it let the text it took go). Otherwise the action never committed,
// and the staged text is removed, unless it holds draws the history lacks: then it is kept under a
// dated name and the user told. The user's text stays as it is (the user may have edited it, or
// kept it after clearing the history to read it later). Costs a read of the folder's names and one
// lookup of a file name when nothing is left over. A linked text a change took aside and left there
// goes back first, so that the link leads to it again. A link at the text's name that still leads
// nowhere or to a folder once that is settled is told, as a change tells it. What saves of the
// user's files in the text's folder that never finished left is removed first
// (removeLeftHistorySaves). The record of the last whole read is settled here too
// (settleReadRecord), and the removals no copy can hold any more are forgotten
// (forgetSpentRemovals).
void bringHistoryTextInLine();
