#include "support/hot_journal.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

// A change begun (unsynced, so the journal's header is written at once) on a copy, and the
// copy and its journal copied back while the writer still holds them.
bool placeHotJournal(const QString& path) {
    const QTemporaryDir dir;
    const QString writer = dir.filePath(QStringLiteral("writer.db"));
    if (!QFile::copy(path, writer)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(writer).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const int rc = sqlite3_exec(db,
                                "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; BEGIN;"
                                "CREATE TABLE unfinished(x); INSERT INTO unfinished VALUES(1)",
                                nullptr, nullptr, nullptr);
    const bool copied =
        rc == SQLITE_OK && QFile::remove(path) && QFile::copy(writer, path) &&
        QFile::copy(writer + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    sqlite3_close(db);
    return copied;
}
