#pragma once
// Removing a file the program did not write (a taken text, a replaced copy), which another program
// may still be writing, only while no other process holds it.
#include <QByteArray>
#include <QString>
#include <optional>

// What became of a file of the player's that the program let go (removeUnheldFile). Every value
// but Removed means it stays where it stood.
enum class LetGo {
    Removed,     // it is gone, removed now or before
    Held,        // another process has it open (or had it open since the look)
    Changed,     // it holds other bytes than those judged, or its name names another file now
    NoLease,     // no write lease is granted on it, and /proc could not be read to tell instead
    Unreadable,  // it could not be opened, looked at or read
    Refused,     // the removal itself was refused
};
// What removeUnheldFile does where neither a lease nor the witness can be had (LetGo::NoLease):
// in a sandbox's own PID namespace, or without /proc, on a file system that grants no lease.
enum class IfUnwitnessed {
    Stays,  // it stays: a holder may be unseen
    Goes,   // it goes all the same, as a copy the program let go long ago may
    // It goes while no process holds a lock (flock) on it, as what a save left may: every save
    // holds one on its temporary file until the rename (save_temporaries.h), and the kernel drops
    // it when the process ends, whatever PID namespace it runs in.
    GoesUnlocked,
};

// Removes the file only while no other process has it open: a write lease, taken on a read-only
// handle of its own, is granted only while no other handle is open, and makes any process that
// opens the file from then on wait until the file is gone. Where no lease is granted on it (the
// file system grants none, or the file is another owner's), only while no process of this machine
// has it open or mapped, as /proc shows (open_elsewhere.h), and its name still names the file
// looked at. Where neither can be had, as `unwitnessed` says. Where `judged` is given, the file
// is removed only while it holds exactly those bytes, read just before. The holders are looked at
// twice, each time anew: before the bytes are judged, and again just before the removal. A link
// is removed as a link.
LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged = std::nullopt,
                       IfUnwitnessed unwitnessed = IfUnwitnessed::Stays);

// Whether the file may be held by another process now (holdingNow).
enum class Holding {
    Free,         // known to be free: a lease was granted on it, or no process has it open
    Held,         // held, or it could not be opened to ask
    Unwitnessed,  // no lease is granted on it, and /proc cannot show every process
};
// Asked as removeUnheldFile asks, without reading the file; but where the processes' open files
// tell, from this process's walk of /proc of a moment before where there is one (Walk::Recent in
// open_elsewhere.h), so that one walk answers for every file a tidy asks after. A hint for
// planning: only removeUnheldFile's own looks let a file go.
Holding holdingNow(const QString& path);
