#pragma once
// Database files that may have been damaged outside the program: the verdict that tells a
// sound file of ours from a damaged or foreign one, and keeping such a file under a backup
// name while a fresh one takes its place, without ever losing it.
#include <QString>
#include <functional>

#include "storage/schema.h"

// The name a damaged file is kept under: "<file>.<yyyyMMdd-HHmmss>.bak", unused so far.
QString backupName(const QString& path);
// The longest ending backupName gives a name (up to 99 backups of a file within a second).
inline const QString kLongestBackupSuffix = QStringLiteral(".20991231-235959-99.bak");

// What SQLite itself says of a database file, asked on a read-only connection of its own so
// that nothing of the file changes.
struct DatabaseVerdict {
    enum Kind {
        Sound,     // a database without damage that holds the tables of its kind
        Damaged,   // not a database, corrupt, quick_check not "ok", its tables missing, empty,
                   // a folder in its place, or anything else SQLite says of its content (a
                   // header field it cannot read): nothing of it can be used as it is
        Unjudged,  // its surroundings kept SQLite from it (a full disk, a lock, a read-only
                   // disk, no permission, an I/O error, no memory): that is no damage, and
                   // the file must stay as it is
    };
    Kind kind = Unjudged;
    QString reason;  // Unjudged: why, as the user is told it
};

// Which tables make a file one of its kind: a user's database needs its draws (fig), any
// other at least one of its template's tables; a template needs every one of them.
enum class TablesWanted { OfItsKind, EveryTable };

// Leaves nothing beside the file that was not there: a file a writer left half way is judged
// on a copy in a hidden folder beside it (not under TMPDIR), which goes with the judgement.
// Runs on any thread.
DatabaseVerdict judgeDatabase(const QString& path, TemplateKind kind, TablesWanted wanted);

// Keeps what stands at path (a damaged file, or a folder in its place) as backup and puts a
// fresh database there, as one step that cannot half happen: makeFresh writes the fresh file
// at the path it is given, beside path; only once it is whole does it take the name
// "<path>.fresh", and then the damaged file and its journal files are moved aside and the
// fresh file renamed into place. A path where nothing stands (a lost file) just receives the
// fresh file. When any step fails, what was moved goes back and the fresh file is removed, so
// the damaged file stays where it was, and DbError says why.
void replaceDamaged(const QString& path, const QString& backup,
                    const std::function<void(const QString& fresh)>& makeFresh);
inline const QString kFreshSuffix = QStringLiteral(".fresh");

// Finishes a replacement that ended between moving the damaged file aside and putting the
// fresh one in its place: when nothing stands at path and a whole "<path>.fresh" does, the
// fresh file takes its place (any journal files left at path go aside first, beside the
// backup the file went to). True when it did; DbError when the rename failed.
bool finishReplacement(const QString& path);

// Moves a file that has no fresh replacement (a settings file that cannot be read) to backup,
// with the journal files that belong to it; throws DbError when it cannot be moved.
void moveAside(const QString& path, const QString& backup);
