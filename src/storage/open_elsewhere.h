#pragma once
// Whether a process of this machine has a file open or mapped, as /proc shows: the witness asked
// where the file system grants no write lease. Processes whose open files this user cannot read
// (another user's, or one that made itself unreadable) are not seen: counting each as a holder
// would let no file go on any desktop, where such processes always run. A holder on another
// machine (a network file system's other clients) is never seen. Where /proc cannot show every
// process of this machine (a sandbox's own PID namespace, no /proc), it is not asked at all.
#include <sys/stat.h>

#include <optional>

// Whether any handle but `ownHandle` of this process, or any handle or mapping of another
// process, is on the file that `file` describes (its device and inode); nothing where /proc cannot
// be read or does not show every process.
std::optional<bool> openElsewhere(const struct stat& file, int ownHandle);
