#pragma once
// Take, then judge. A text of the user's that a change replaces (the history text) is first
// moved aside in one rename, to "<text>.taken" beside it, and only then judged, by the bytes it
// holds there: what is judged is exactly what was taken, however long the judging, the keeping
// or a box takes. An editor that saves meanwhile makes a new file where the text stood; the
// change finds it in the way of its own text and takes it in turn. A taken text then goes its
// way by the verdict on its bytes: kept under a 保留 name and told, put among the replaced
// copies without a word, or let go where every line of it is held elsewhere.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "history/keeping/copy_verdict.h"
#include "history/keeping/taken_aside.h"

class Database;

// Moves the history text at path aside (moveToTakenName); false where no file stood there. A link
// there is no text of the user's: it is removed as a link, never followed. Throws DbError where
// the text could not be moved, naming what the player must act on (a folder or a file that
// cannot go at takenPathOf(path)): the text then stays where it is.
bool takeAside(const QString& path);

// A text taken aside, as it was judged.
struct TakenText {
    DrawsCopy copy;  // copy.path: where it waits; copy.takenFrom: where it stood
    CopyVerdict verdict;
    std::optional<QByteArray> bytes;  // what it held when judged; none for a file too large
};

// The text taken from path, judged by the bytes it holds now against the history's draws
// (`historyDraws`); nothing where none waits. `takenNow` where the caller took it from path (its
// notice names path); otherwise it was found waiting, and its notice names where it waits.
std::optional<TakenText> judgeTaken(const QString& path, const QString& user, Database& history,
                                    const std::function<std::vector<NewDraw>()>& historyDraws,
                                    bool takenNow);

// Once keepOrNetCopy kept it or put it among the replaced copies, as its verdict says, a taken text
// that still waits is one whose every line is held elsewhere (by the history, a kept file or a
// replaced copy). It is removed only while no other process has it open and it holds the bytes
// judged (removeUnheldFile): a tool may still be writing it through a handle opened before the
// take. Where another process holds it, or the file system grants no lease, it goes among the
// replaced copies as it is, and a later tidy judges it by what it then holds. False where it was
// written to since it was judged: it waits, to be judged again.
bool letGoTaken(const TakenText& taken, const QString& user);
