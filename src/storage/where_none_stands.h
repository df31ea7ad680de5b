#pragma once
// Putting a file at a name only where nothing stands there, never over a file another program
// saved there meanwhile.
#include <QString>

// Whose file is put at whose name. A player's name is one the player's programs may save under
// too (the history text, a file of the replaced copies); the program's name is one only this
// program makes ("<text>.taken").
enum class Placing {
    // A file the program wrote (a staged text, a part file) put at a player's name: with neither
    // the rename's flag nor links, the target is created exclusively (O_CREAT|O_EXCL) and the
    // bytes written and synced there, then the source removed.
    ProgramsFileToPlayersName,
    // A file of the player's put at a player's name (a text put back, a read's file): the same,
    // and the source is then removed only where no other process holds it (removeUnheldFile):
    // else both stand, the same bytes at each.
    PlayersFileToPlayersName,
    // A file of the player's moved aside to the program's name: with neither flag nor links, a
    // look that finds the name free, then the rename, which moves whatever stands at `from`.
    PlayersFileToProgramsName,
};
struct PlacedWhereNoneStood {
    QString failure;  // why it was not placed, as the user is told it; empty when placed
    bool occupied = false;
    int error = 0;  // the errno it was refused with (EXDEV: another file system), 0 when placed
};
// Puts the file at `from` at `to` only where nothing stands at `to`, durable as a rename over,
// and never over a file another program saved there meanwhile, which stays as it is (`occupied`):
// - in one step, renameat2 with RENAME_NOREPLACE (local file systems);
// - where the file system refuses that flag (network and user-space ones): a hard link at `to`,
//   then the removal of `from` only while that name still names the linked file, looked at just
//   before; a file saved at `from` in between stays there, for the caller to take in turn;
// - where it refuses hard links too (FAT-like ones): as `what` says (Placing).
// As a step of a change a fault hook may refuse it (SaveStep::Rename of `to`); putting back what
// a failed change took never is. The folder is synced after, but for a move aside to the
// program's name and a putting back (FileEvent::MovedAside).
PlacedWhereNoneStood placeWhereNoneStands(const QString& from, const QString& to, Placing what,
                                          bool puttingBack = false);
// The same for a copy of the file at `from`: written and synced beside `to`, then put there.
PlacedWhereNoneStood copyWhereNoneStands(const QString& from, const QString& to);
