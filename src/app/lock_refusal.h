#pragma once
// Why a start is kept out, and by whom, as the one-copy lock found it; and the box's text that
// tells the player so, true to what was found.
#include <QString>
#include <optional>

#include "app/name_holder.h"

struct Refusal {
    enum class By {
        // A copy of this program holds the lock on this machine: this user's, by the name, or
        // one whose owner the lock on the file does not tell. Asked to come forward.
        RunningCopy,
        AnotherUsersCopy,     // another user runs this program over the folder
        AnotherUsersProcess,  // another user's process, whose program this user may not read
        AnotherProgram,       // a process that is not this program holds the name
        UnseenProcess,        // a process this user cannot see holds the name, not listening
        CopyElsewhere,        // the lock file's record names a copy on another computer
    };
    By by = By::RunningCopy;
    QString name;                      // the machine-wide name, where a holder of it refused
    std::optional<NameHolder> holder;  // who holds it, where that is known
    QString host;                      // the computer the record names (empty where it names none)
    QString lockFile;                  // the lock file to delete where that copy no longer runs
};

// The refusal of a start that found `name` held by `holder` (nothing where no process holding
// it can be seen).
Refusal refusalByName(const QString& name, const std::optional<NameHolder>& holder);

QString refusalText(const Refusal& refusal);

// Only this user's running copy is asked to come forward: nothing else listening on the name is
// this program's, nor another user's window this player's.
inline bool asksTheCopyForward(const Refusal& refusal) {
    return refusal.by == Refusal::By::RunningCopy;
}
