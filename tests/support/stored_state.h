#pragma once
// What the program has stored, as the user finds it after a restart: the rows of every table
// of every database file and the bytes of every other file under some folders. Read through
// connections of its own, so the program's may stay open. A database whose bytes (its log's
// and journal's with them) were read before in this process is not read again: the tables
// judge point after point of copies that mostly hold the same files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

struct StoredState {
    // "<folder>/<relative path>" for a file, "...|<table>" for a table of a database file
    // ("|schema" for its tables' definitions and version): one digest per row, in rowid
    // order; a file is one row.
    std::map<QString, std::vector<QByteArray>> parts;
    bool operator==(const StoredState&) const = default;
};

// Database files are the *.mdb files; their -wal, -shm and -journal files belong to them. A path
// under the folders inside a file counts as its key names it.
StoredState readStoredState(const QStringList& folders);

// The parts in which two states differ, for a test's message.
QStringList differingParts(const StoredState& a, const StoredState& b);

// Whether `now` lies on the way from `before` to `after` as a batch that stopped early leaves
// it: every part equals its state before or after, or is rows of `after` that extend those of
// `before`. Parts whose name contains one of `derived` may hold anything (they are checked
// against memory instead).
bool isPartialAppend(const StoredState& before, const StoredState& now, const StoredState& after,
                     const QStringList& derived);

// "<file>: <message>" for every database file whose integrity check does not say ok.
QStringList integrityProblems(const QStringList& folders);
