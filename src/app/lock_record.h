#pragma once
// What the lock file says of the copy that runs: its PID, program, host, machine and boot, the
// lines QLockFile writes, so an older version reads it as its own. On this machine the record
// decides nothing: a copy's life here is told by locks the kernel frees when the copy ends (a PID
// in a file is no proof of life: a sandbox's next copy gets the same PID again). It tells of a
// copy on another computer that shares the program folder, which nothing here can see.
#include <QByteArray>
#include <QString>
#include <optional>

// This process's record.
QByteArray ownLockRecord();

// The host named where `record` is a whole record of a copy on another computer; nothing where it
// is this machine's (any boot of it), cut short, empty or not a record at all.
std::optional<QString> hostOfACopyElsewhere(const QByteArray& record);
