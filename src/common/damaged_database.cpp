/*
 * Judges whether a file is a usable database and sets aside one that is not. passesQuickCheck and
 * isSoundTemplate both rest on undamagedTables, which opens its own read-only connection, while
 * holdsItsTables asks a Database that is already open. Moving a file aside takes two calls:
 * backupName finds a free name, and moveAside then renames the file and its journals to it.
 */
#include "common/damaged_database.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "common/database.h"
#include "common/long_path_vfs.h"
#include "common/text_file.h"

QString backupName(const QString& path) {
    const QString stem = QFileInfo(path).absoluteFilePath() + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".bak");
    // A second backup within the same second ends in "-2.bak", the next in "-3.bak".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-%1.bak").arg(n);
    return candidate;
}

namespace {
// The names of the file's tables when it is a database without damage, read on a read-only
// connection of its own; nothing when it is damaged or cannot be read.
std::optional<QStringList> undamagedTables(const QByteArray& file) {
    sqlite3* db = nullptr;
    std::optional<QStringList> tables;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, fileLayerFor(file)) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        // An undamaged file yields exactly one row reading "ok". Damage shows as other text, so
        // both the text and the end of the rows after it are required before the list comes into
        // being.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0 &&
            sqlite3_step(check) == SQLITE_DONE)
            tables.emplace();
        // Finalizing a null statement does nothing, so this also holds when the prepare failed.
        sqlite3_finalize(check);
        sqlite3_stmt* names = nullptr;
        if (tables && sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'",
                                         -1, &names, nullptr) == SQLITE_OK)
            while (sqlite3_step(names) == SQLITE_ROW)
                tables->append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(names, 0))));
        sqlite3_finalize(names);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // success branch. Both statements are finalized by now; an open one would make the close fail.
    sqlite3_close(db);
    return tables;
}
}  // namespace

bool passesQuickCheck(const QByteArray& file) { return undamagedTables(file).has_value(); }

bool holdsItsTables(Database& db, TemplateKind kind) {
    if (kind == TemplateKind::History) return db.hasTable(QStringLiteral("fig"));
    for (const TableDef& table : templateTables(kind))
        if (db.hasTable(table.name)) return true;
    return false;
}

bool holdsBytes(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

bool isSoundTemplate(const QString& path, TemplateKind kind) {
    // SQLite takes a zero-byte file for a valid empty database, so the size is tested before the
    // damage check.
    if (!holdsBytes(path)) return false;
    const std::optional<QStringList> tables = undamagedTables(QFile::encodeName(path));
    if (!tables) return false;
    // Names are compared without case, as SQLite itself treats them; additional tables do no harm.
    for (const TableDef& table : templateTables(kind))
        if (!tables->contains(table.name, Qt::CaseInsensitive)) return false;
    return true;
}

// The main file goes first: if it cannot be moved, the exception leaves its journals beside it. A
// journal that cannot be renamed afterwards is deleted, since SQLite could otherwise apply it to
// the new file at the same path.
void moveAside(const QString& path, const QString& backup) {
    if (saveStepRefused(path, SaveStep::Rename) || !QDir().rename(path, backup))
        throw DbError(QStringLiteral("无法另存损坏的数据库 ") + QDir::toNativeSeparators(path));
    // The journal files belong to the damaged file, never to its replacement.
    for (const QString suffix : {"-wal", "-shm"})
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, backup + suffix))
            QFile::remove(path + suffix);
}
