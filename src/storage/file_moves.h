#pragma once
// Moving a file to another name, on its own file system or to another one.
#include <QString>

// Renames a file over whatever file has its new name, in one step, and makes that durable; to
// another file system, where no rename reaches, the file is copied and synced, then removed only
// while no other process holds it. False when it could not be moved.
bool moveFile(const QString& from, const QString& to);
// The same move, giving the reason it failed as the user is told it (empty when moved).
QString moveFileFailure(const QString& from, const QString& to);
// The same, as a step of a change that a fault hook may refuse (SaveStep::Rename of `to`); a
// move that puts back what a failed change moved is never refused. Where `across` is given, it
// says whether no rename reached `to` (EXDEV: another file system, whatever the device numbers
// say, as two mounts of one show it), so that the file was to be copied there.
QString moveStepFailure(const QString& from, const QString& to, bool* across = nullptr);
