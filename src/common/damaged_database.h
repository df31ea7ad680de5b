#pragma once
// Database files that may have been damaged outside the program: the check that tells a
// sound file of ours from a damaged or foreign one, and keeping such a file under a backup
// name so that a fresh one can take its place without losing it.
#include <QByteArray>
#include <QString>

#include "common/schema.h"

class Database;

// The name a damaged file is kept under: "<file>.<yyyyMMdd-HHmmss>.bak", unused so far.
QString backupName(const QString& path);
// The longest ending backupName gives a name (up to 99 backups of a file within a second).
inline const QString kLongestBackupSuffix = QStringLiteral(".20991231-235959-99.bak");

// The damage check on a read-only connection of its own: false also when it cannot run.
// Takes the file's name in the file system's encoding, so it can run on any thread.
bool passesQuickCheck(const QByteArray& file);

// Whether an open database holds what makes it a file of its kind: a history needs its
// draws (fig); any other kind at least one of its template's tables. A file without them is
// foreign or emptied, and nothing of it can be used.
bool holdsItsTables(Database& db, TemplateKind kind);

// Whether path is a file with content. An empty file is no database of ours, and opening it
// would write a fresh header into it: the file kept aside would no longer be what was found.
bool holdsBytes(const QString& path);

// Whether a template of the program folder is one our schema code made: a database without
// damage that holds every table of its kind.
bool isSoundTemplate(const QString& path, TemplateKind kind);

// Moves whatever stands at path (a damaged file, or a folder in its place) to backup, with
// the journal files that belong to it; throws DbError when it cannot be moved.
void moveAside(const QString& path, const QString& backup);
