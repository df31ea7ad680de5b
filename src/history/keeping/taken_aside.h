#pragma once
// A file of the user's is judged only once taken aside: moved in one rename to "<file>.taken"
// beside it, so that what is judged is exactly what was taken, and a save that lands meanwhile
// makes a file of its own where it stood. The history text (taken_text.h) and the files of the
// replaced copies (replaced_copies.h) are taken and put back so.
#include <QString>

#include "storage/where_none_stands.h"

// "<path>.taken": where a file of the user's at path waits while it is judged (the history text,
// a file of the replaced copies).
QString takenPathOf(const QString& path);
// The path a file waiting at `taken` was taken from; empty where `taken` is no such name.
QString pathTakenFrom(const QString& taken);

// Moves whatever stands at path aside to takenPathOf(path) in one rename, where nothing stands
// there (Placing::PlayersFileToProgramsName). Where it could not, it stays at path, and the result
// says why.
PlacedWhereNoneStood moveToTakenName(const QString& path);

// What became of a file taken from path that putBackTaken put back.
enum class PutBack {
    Back,      // it stands at path again, or nothing waited
    Occupied,  // a file stands at path now, which stays as it is: the taken file still waits
    Waits,     // it could not be put back (a failing disk; no plain file waits): it still waits
};
// Puts a file taken from path back where it stood, only where nothing stands there now, never
// over a file saved there since: what to do with one that still waits is the caller's. The
// history text waits for the next opening to judge it; a file of the replaced copies goes under
// a new number where one stands at its name.
PutBack putBackTaken(const QString& path);
