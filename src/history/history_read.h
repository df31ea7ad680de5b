#pragma once
// The two reads of a history text and the edit command. A read asks, lets the user choose
// a file and parses it whole; only a file that can replace or extend the history is then
// backed up, renamed to "<user> 3D号码.TXT" in its folder and stored. A file the program kept
// ("<user> 保留 …", any user's) or a replaced copy stays as it is (history/kept_in_place.h).
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "history/append_draws.h"
#include "history/history_lines.h"
#include "history/history_view.h"
#include "storage/database.h"

enum class ReadKind {
    Whole,   // replaces the history by the file's draws
    Append,  // adds the file's draws above the last issue held
};

// The dated name that an older history text beside the chosen file receives,
// "U yyyy-MM-dd日前 3D号码 .TXT" (a date form safe in file names); its numbered forms
// "U yyyy-MM-dd日前 3D号码 2.TXT"... (number 2 and up) where that name is taken. The backup
// beside the chosen file is backupCopyPath (history_lines.h).
QString datedHistoryTextPath(const QString& folder, const QString& user, const QDate& date,
                             int number = 1);
// The question asked when "U 3D号码.TXT" already exists beside the chosen file.
QString renameQuestion(const QString& user, const QDateTime& now);

// Backup copy and rename of the chosen file, whose lines are `lines`. Before the backup is made,
// what saves of the user's backups ended half way left in its folder goes (storage/left_saves.h).
// An older backup holding draws that neither the history nor the chosen file holds is kept first
// (and the user told); one that cannot be kept stays, and no backup is made. Returns the file to
// read: the renamed file, or the chosen file itself when it already carries the history text's name
// (or its folder takes no rename). A file kept in place is neither backed up nor renamed: an append
// read takes it where it stands, a whole read a copy of it at the reader's history text (nothing,
// told why, where the copy cannot be made). When another file stands where the read puts its text,
// asks the rename question and returns nothing: the read ends there. OK renames that file to the
// dated name, or to a free numbered form where a file there holds draws the history lacks, and
// tells the name made (or why it could not be renamed), how many of that file's draws the history
// will lack once the read is made again (`afterRead` gives the history's draws then) and where else
// the user can find them.
std::optional<QString> prepareChosenFile(Database& history, ReadKind kind, const QString& chosen,
                                         const QStringList& lines, const QString& user,
                                         const QDateTime& now,
                                         const std::function<std::vector<NewDraw>()>& afterRead);

// The read's question and the open dialog: the chosen file, or nothing when the user
// cancels or the name does not end in "txt".
std::optional<QString> chooseHistoryText(ReadKind kind);

// Parses the chosen file, then prepareChosenFile, then stores its draws (AppendDraws,
// ReplaceHistory for a whole read, which also records its file: recordWholeRead) and refreshes. A
// file that cannot be read, and for a whole read a file without one usable draw line, end with a
// message; the history, its copies and the chosen file are then untouched (nullopt), as after the
// rename question. A batch that stopped early is reported; the view then shows what was stored.
// Draws the limit left out are told by issue, with the file that still holds them, and a whole
// read's draws of the history it dropped with the file that holds them (a box the next start
// shows again where the process ends before it is answered). `show` is given the view before any
// of these boxes, so that each stands over the history the read made.
std::optional<HistoryView> readHistoryText(
    ReadKind kind, const QString& chosen, Database& history, Database* filnum,
    const QDateTime& now = QDateTime::currentDateTime(),
    const std::function<void(const HistoryView&)>& show = {});

enum class EditOutcome {
    Opened,         // the user's history text was handed to the desktop's editor
    NotOpened,      // no program took it, or a folder or a broken link stands at its name;
                    // the user was told where it is and why
    Cancelled,      // no history text and the user declined to read one
    ReadRequested,  // no history text and the user asked for the whole read
};
// The edit command: its notice, then the editor, or the question for a missing text; a folder
// or a link to nowhere or to a folder at the text's name is told as what it is.
EditOutcome editHistoryText();
