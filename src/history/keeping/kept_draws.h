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

#include "history/keeping/copy_verdict.h"

class Database;

// "<user> 保留 yyyyMMdd-HHmmss.TXT" in the folder, a name no file has yet (nor `besides`,
// a name about to be made).
QString keptDrawsPath(const QString& folder, const QString& user, const QString& besides = {});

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

// A copy about to be overwritten or removed, as judgeCopy found it: kept, with a notice, where it
// is not absorbed; among the replaced copies where it is absorbed on a sign; nothing more where
// the history holds every line of it. The notice (empty where there is none to tell). Throws
// DbError where that could not be done; the copy is then as it was.
QString keepOrNetCopy(const DrawsCopy& copy, const CopyVerdict& verdict, const QString& user);

// Shows what keepCopy (or a writer that could not keep a copy) told, in a warning box, and
// forgets the notice once the box is answered. Nothing for an empty notice.
void tellKept(const QString& notice);

// "（第 A 期至第 B 期）", or "（第 A 期）", as a notice names the issues from first to last;
// nothing where they are not known.
QString issueSpan(int32_t first, int32_t last);

// What a notice says of draws a history lacks where it gives some of their issues other digits:
// how many, with both digit sets ("第 X 期<held>为 …，<other>为 …", five issues at most), and of
// the `others` at issues it does not give, how many and their first and last issue. `held` names
// that history, `other` the file the draws are in. No closing mark: the caller ends the sentence.
QString clashesText(const std::vector<IssueClash>& clashes, int others, int32_t firstOther,
                    int32_t lastOther, const QString& held, const QString& other);

// Said with advice to read a file whole where that read first asks whether to rename the user's
// history text: "（读取时如问是否将 <user> 3D号码.TXT 改名，请点“确定”，再读取一次）".
QString renameQuestionNote(const QString& user);

// Whether the file bears a name keptDrawsPath gives the user: a read leaves such a file as it is.
bool isKeptDrawsFile(const QString& path, const QString& user);

// A file name of the longest form keptDrawsPath gives, for the limit of a user's name.
QString longestKeptDrawsName(const QString& user);
