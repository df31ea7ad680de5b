#pragma once
// Table definitions of the template databases the program folder holds and every
// user folder copies, and the code that creates and upgrades them.
#include <QString>
#include <QStringList>
#include <vector>

class Database;

enum class TemplateKind { History, Filnum, Numsave, Gailv };

struct ColumnDef {
    QString name;
    QString decl;  // SQLite declaration after the name, e.g. "INTEGER NOT NULL DEFAULT 0"
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList seedRows;  // complete INSERT statements run once when the table is created
};

// Current schema version written to PRAGMA user_version.
constexpr int kSchemaVersion = 1;

// Template file name in the program folder ("Lishihaoma.mdb", "filnum.mdb", ...).
QString templateFileName(TemplateKind kind);

// Every table of one template database.
const std::vector<TableDef>& templateTables(TemplateKind kind);
const TableDef* findTableDef(TemplateKind kind, const QString& table);

// CREATE TABLE statement of one definition (table name in brackets).
QString createTableSql(const TableDef& table);

// The table of ours beside a history's or filter database's template tables that holds the
// change numbers of its draws (history/draws_change.h); files without it count as number 0.
inline const QString kDrawsChangeTable = QStringLiteral("DrawsChange");
QString createDrawsChangeTableSql();

// Creates a fresh template database file at path (replacing nothing: fails if it exists).
void createTemplateDatabase(const QString& path, TemplateKind kind);

// Adds the tables and columns an older file lacks (only when its user_version is older
// than kSchemaVersion) and stamps the version. Tables named in skipTables are never
// created here (their absence is for the caller to handle). Returns the tables created.
QStringList upgradeSchema(Database& db, TemplateKind kind, const QStringList& skipTables = {});
