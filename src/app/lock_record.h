#pragma once
// What the lock file says of the copy that runs: its PID, program, host, machine and boot, the
// lines QLockFile writes, so an older version reads it as its own. On this machine the record
// decides nothing: a copy's life here is told by locks the kernel frees when the copy ends (a PID
// in a file is no proof of life: a sandbox's next copy gets the same PID again). It tells of a
// copy on another computer that shares the program folder, which nothing here can see.
//
// Whose record it is goes by the machine id first, never by the host name (a sandbox shows a
// host name of its own, and a network hands out new ones):
// - this machine's where its machine id is this machine's, whatever its boot, host or sandbox,
//   or where its boot id is this boot's (the kernel's, the same in every sandbox);
// - another computer's where both sides have a machine id and the two differ; where either
//   lacks one, only where its boot id and its host both differ from this machine's.
// A computer cloned with its machine id is one machine to this rule.
#include <QByteArray>
#include <QString>
#include <optional>

// This machine's id: systemd's /etc/machine-id, which a sandbox that shows a machine of its own
// covers; D-Bus's older file (Qt's answer) only where that one is missing or empty.
QByteArray thisMachineId();

// This process's record.
QByteArray ownLockRecord();

// The host named where `record` is a whole record of a copy on another computer; nothing where it
// is this machine's (any boot of it), cut short, empty or not a record at all.
std::optional<QString> hostOfACopyElsewhere(const QByteArray& record);
