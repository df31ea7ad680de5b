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
// Removes the file only while no other process has it open: a write lease, taken on a read-only
// handle of its own, is granted only while no other handle is open, and makes any process that
// opens the file from then on wait until the file is gone. Where no lease is granted on it (the
// file system grants none, or the file is another owner's), only while no process of this machine
// has it open or mapped, as /proc shows (open_elsewhere.h), and its name still names the file
// looked at. Where `judged` is given, the file is removed only while it holds exactly those
// bytes, read just before. The holders are looked at twice: before the bytes are judged, and
// again just before the removal. A link is removed as a link.
// Where neither a lease nor the witness can tell whether another process holds the file:
// it stays (LetGo::NoLease), or it goes all the same.
enum class Unwitnessed { Stays, Goes };
LetGo removeUnheldFile(const QString& path, const std::optional<QByteArray>& judged = std::nullopt,
                       Unwitnessed unwitnessed = Unwitnessed::Stays);

// Whether another process holds the file now, asked as removeUnheldFile asks, without reading
// it: Free where a lease was granted on it, or where none is, no process of this machine has it
// open or mapped; Unwitnessed where neither can be asked.
enum class Holding { Free, Held, Unwitnessed };
Holding holdingNow(const QString& path);
