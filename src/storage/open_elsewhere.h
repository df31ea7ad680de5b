#pragma once
// Whether a process of this machine has a file open or mapped, as /proc shows: the witness asked
// where the file system grants no write lease. Processes whose open files this user cannot read
// (another user's, or one that made itself unreadable) are not seen: counting each as a holder
// would let no file go on any desktop, where such processes always run. A holder on another
// machine (a network file system's other clients) is never seen. Where /proc cannot show every
// process of this machine (a sandbox's own PID namespace, no /proc), it is not asked at all.
#include <sys/stat.h>

#include <optional>

// Which walk of /proc answers. A walk looks at every handle and mapping of every process (about
// 17 ms beside 130 processes) and keeps every file it found, so that one walk answers for as
// many files as are asked after.
enum class Walk {
    // One made now: what a removal looks at.
    Now,
    // This process's most recent walk, whoever made it, where it ended less than half a second
    // ago; else one made now. A hint for planning, never for a removal: a holder that came since
    // is not seen. A change's removal of its taken text walks just before its tidy asks after
    // the held copies of the net; between the two lie only the text's placing and a few syncs,
    // which even a slow disk does in less. A change that removes nothing first (a read) walks
    // for its own asks, since two changes of a player come further apart.
    Recent,
};

// Whether any handle but `ownHandle` of this process, or any handle or mapping of another
// process, is on the file that `file` describes (its device and inode); nothing where /proc cannot
// be read or does not show every process. A recent walk was made before `ownHandle` was opened,
// or left out the handle its own asker read through.
std::optional<bool> openElsewhere(const struct stat& file, int ownHandle, Walk walk);
