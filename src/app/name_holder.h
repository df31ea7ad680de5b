#pragma once
// Who holds a name in the abstract Unix socket namespace, for the box that refuses a start: the
// process listening on it, by the credentials the kernel hands a connection (SO_PEERCRED); where
// the name is bound but no one listens, the process /proc shows holding the socket that
// /proc/net/unix lists under the name (every process as root, this user's own otherwise).
#include <sys/types.h>

#include <QString>
#include <optional>

struct NameHolder {
    pid_t pid = 0;  // 0 where it runs in a PID namespace this process does not see
    uid_t uid = 0;
    QString user;              // its login name, or the number where it has none
    QString program;           // the file name of its program; empty where it cannot be read
    bool thisProgram = false;  // it runs this program: its file, a copy of it, or one of its name
    // This program, or one that cannot be told (its program unreadable): a copy, for all we know.
    bool isThisProgram() const { return thisProgram || program.isEmpty(); }
};

std::optional<NameHolder> holderOfAbstractName(const QString& name);
