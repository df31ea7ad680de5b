#pragma once
// What the lock file says of the copy that runs, where the file system gives no kernel lock and
// the record is all a start has to go by. A PID alone is no proof of life: in a sandbox the next
// copy gets the same PID again, after a reboot or a while another process has it, and another
// user's process answers kill with EPERM. So the record also names the process's start time, its
// PID namespace and the boot, and a holder is judged by what /proc shows of that very process.
// The record's first lines are those QLockFile writes (PID, program, host, machine, boot), so an
// older version reads it as its own.
#include <QByteArray>
#include <optional>

// When the process started, in clock ticks since the boot (/proc/<pid>/stat, which every user
// may read); nothing where no such process shows.
std::optional<quint64> processStartTime(qint64 pid);

// This process's record.
QByteArray ownLockRecord();

enum class LockHolder {
    Alive,    // the process the record names runs
    Gone,     // it has ended: another boot, another start time at its PID, or this very process
    Unknown,  // nothing to judge by: empty, cut short, an older version's, another machine's
};
// A process of a PID namespace this one cannot see into (another sandbox's) counts as ended:
// nothing of it can be looked at from here, and a sandbox killed leaves such a record each time.
LockHolder judgeLockRecord(const QByteArray& record);
