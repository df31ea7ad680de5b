#pragma once
// Floors: the least work an action must do, written straight against the SQLite C API on a
// file of the same schema and rows, with the program's journal settings (WAL,
// synchronous=NORMAL). A floor benchmark carries its action's name with "_Floor" added
// (BM_X_Floor/1 is the floor of BM_X/1); the program ends with a summary that prints every
// action beside its floor with their ratio, all from the same run.
#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "storage/schema.h"

// One connection of a floor. Failures throw std::runtime_error: a floor that cannot run
// ends the benchmark program.
class FloorDb {
  public:
    // Opens an existing file read-write and sets WAL and synchronous=NORMAL.
    explicit FloorDb(const QString& path);
    ~FloorDb();
    FloorDb(const FloorDb&) = delete;
    FloorDb& operator=(const FloorDb&) = delete;

    void exec(const char* sql);
    sqlite3* handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// A statement prepared once and run many times with positional binds.
class FloorStatement {
  public:
    FloorStatement(FloorDb& db, const QString& sql);
    ~FloorStatement();
    FloorStatement(const FloorStatement&) = delete;
    FloorStatement& operator=(const FloorStatement&) = delete;

    void bind(int index, sqlite3_int64 value);
    void bind(int index, double value);
    void bind(int index, const QByteArray& utf8);
    // Steps once: true while there is a row.
    bool step();
    // Steps to the end, then resets for the next run.
    void run();
    void reset();
    sqlite3_stmt* get() const { return stmt_; }

  private:
    FloorDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A number as a floor binds it.
struct FloorValue {
    bool real = false;
    sqlite3_int64 integer = 0;
    double number = 0;
};
using FloorRow = std::vector<FloorValue>;

// Binds the row's values to ?1.. and runs the statement.
void runRow(FloorStatement& statement, const FloorRow& row);

// The rows a whole read of the bench history stores, as plain numbers: fig (Idx, fig0..fig3,
// the derived fields in drawFieldNames order), Ylqs (qihao, ylqs10..ylqs39) and the filter
// database's draw copy (idx, fig0..fig3). Derived here, so nothing in g changes.
struct FloorHistory {
    std::vector<FloorRow> fig, ylqs, copy;
};
FloorHistory benchHistoryRows();

// Empties fig and Ylqs and stores the rows, in one transaction.
void storeHistoryRows(FloorDb& history, const FloorHistory& rows);

// The insert of the draw copy's rows: "INSERT INTO [fig] (idx, ...) VALUES (?, ...)".
QString copyInsertSql();

// Every row of fig in Idx order (read as stored when that is already the Idx order), each
// column read as the type it holds (the deviations as reals, the rest as integers) into
// per-column arrays; returns the number of rows.
int readFigColumns(FloorDb& db);

// Writes a file all or nothing, the least a program may do for a user's file: the bytes to a
// new file beside it, synced, then renamed over it (POSIX calls, no Qt).
void saveFloorFile(const QString& path, const QByteArray& bytes);

// A new file with the tables of a template database, made through SQLite alone.
void createFloorDatabase(const QString& path, TemplateKind kind);

// Such a file in a temporary folder of its own, open as a floor connection.
class FloorFile {
  public:
    explicit FloorFile(TemplateKind kind);
    FloorDb& db() { return *db_; }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<FloorDb> db_;
};

// A copy of a database file, made through SQLite (VACUUM INTO), so a floor works on the same
// schema and rows as the action without touching the action's file.
void copyDatabase(const QString& from, const QString& to);
