#pragma once
// The tidy of the net of replaced copies (replaced_copies.h): which of the user's files it lets
// go, judged by what this session knows of each. A file leaves the net only where every draw of
// it is held elsewhere: by the history, by a kept file of the user's ("<user> 保留 …") or by a
// newer file of the net; or where it is older than kReplacedCopiesDays days, by the time in its
// name and by its modification and change times alike, and kReplacedCopiesKept newer files of the
// user's stand beside it. Files that only repeat the
// history thus go at the next change, and a draw that only the net holds stays for months,
// whatever number of changes follow.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "history/history_lines.h"
#include "history/keeping/replaced_files.h"

// Lets go the user's files the rules above let go, the history holding `history`. Files the
// program has not read in this session are read by the session's first tidy, and after it only
// where `readAll`: without it (after an entry) a tidy costs a look at the folders' names and no
// more. A file another program held when a tidy would have let it go stays, and is not taken
// aside and read again while its size, times and inode stay as they were then and it is still
// held; whether it is held is asked again at every tidy that would let it go.
void tidyReplacedCopies(const QString& user, const DrawKeys& history, bool readAll = true);
// How many tidies this session ran, any caller's: a change whose keeping put a copy here tidied
// the folder with the history the change made, and need not tidy it again.
quint64 replacedCopiesTidies();

// The newest of the user's files of the net that holds every one of these draws, else a kept
// file of the user's ("<user> 保留 …") that does; empty where none does.
QString replacedOrKeptFileHolding(const QString& user, const DrawKeys& draws);

// What the placing of a file in the net (replaced_copies.cpp) asks of the tidy.
//
// The first of the user's newest kReplacedCopiesKept files of the net (`files`, oldest first)
// that holds every one of `keys` as it stands now; empty where none does.
QString newestHolding(const std::vector<ReplacedFile>& files, const DrawKeys& keys);
// A file just put in the net, which holds `bytes`: known by its draws from then on, `keys` where
// the placing judged them (a file of draws alone), else as read from the bytes.
void rememberPlaced(const QString& path, const QByteArray& bytes, const DrawKeys* keys,
                    bool onlyDraws);
// A file moved into the net as it is because another program held it, holding `bytes` as judged
// then: known by its draws, and not let go while it looks as it does now and is still held.
void rememberHeld(const QString& path, const QByteArray& bytes);
// The tidy that follows a placing: `kept`, the file just put there (or the one found to hold its
// draws already), stays whatever it holds. It reads every file the session does not know.
void tidyAfterPlacing(const QString& user, const DrawKeys& history, const QString& kept);
