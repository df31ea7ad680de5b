/*
 * Wraps one Qt SQLite connection per Database object and turns Qt's error results into DbError.
 * open and create both go through openWith, which registers the connection and runs configure
 * before handing the object out. Statements run through exec, or through prepare followed by
 * execPrepared. Transaction guards share the depth and savepoint counter of their Database, so
 * they must end in the reverse order of their creation.
 */
#include "common/database.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

namespace {
QString errorText(const QString& what, const QSqlError& error) {
    return QStringLiteral("%1: %2").arg(what, error.text());
}
}  // namespace

Database::Database(QString path, QSqlDatabase db)
    : path_(std::move(path)), connectionName_(db.connectionName()), db_(std::move(db)) {}

// Qt wants no handle left when a connection is removed, so db_ is emptied first. Queries obtained
// from exec or prepare should be gone by then too.
Database::~Database() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::shared_ptr<Database> Database::openWith(const QString& path, const QString& databaseName,
                                             const QString& options) {
    // Connection names are global to the process and adding a name again replaces its connection;
    // a fresh UUID lets the same file be opened more than once.
    const QString name =
        QStringLiteral("lotto3d-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(options);
    if (!db.open()) {
        const QString message = errorText(QStringLiteral("无法打开数据库 ") + path, db.lastError());
        // The message was taken from db above, because the handle must be dropped before the
        // connection can be removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(message);
    }
    std::shared_ptr<Database> result(new Database(path, db));
    db = QSqlDatabase();  // the Database holds the only handle from here on
    // If this throws, result goes out of scope and its destructor closes and unregisters the
    // connection.
    result->configure();
    return result;
}

std::shared_ptr<Database> Database::open(const QString& path) {
    if (!QFileInfo(path).isFile()) throw DbError(QStringLiteral("数据库文件不存在: ") + path);
    // mode=rw makes SQLite itself refuse to create a missing file.
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw");
    // Without QSQLITE_OPEN_URI the name would be taken as a plain file name and mode=rw would have
    // no effect. Full encoding keeps a "?" or "#" in a folder name from ending the path early. The
    // timeout is in milliseconds.
    return openWith(path, uri, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
}

// The plain path lets SQLite create a missing file; one that already exists is opened with its
// content.
std::shared_ptr<Database> Database::create(const QString& path) {
    return openWith(path, QFileInfo(path).absoluteFilePath(),
                    QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
}

// With WAL, synchronous=NORMAL can lose the latest commits in a power cut but keeps the database
// consistent.
void Database::configure() {
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Read the schema once: a file that is not a database fails here, not later.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery query(db_);
    // Must be set before the statement runs; rows can then be read only once, from first to last,
    // and are not cached.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(errorText(sql, query.lastError()));
    for (const QVariant& p : params) query.addBindValue(p);
    if (!query.exec()) throw DbError(errorText(sql, query.lastError()));
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery query = exec(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

QSqlQuery Database::prepare(const QString& sql) {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(errorText(sql, query.lastError()));
    return query;
}

void Database::execPrepared(QSqlQuery& query, const QVariantList& params) {
    // Binding is by position, so each run must pass a value for every placeholder, in order.
    for (int i = 0; i < params.size(); ++i) query.bindValue(i, params[i]);
    if (!query.exec()) throw DbError(errorText(query.lastQuery(), query.lastError()));
}

bool Database::hasTable(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                 "lower(name)=lower(?)"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList names;
    QSqlQuery query = exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (query.next()) names << query.value(0).toString();
    return names;
}

int Database::userVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

void Database::setUserVersion(int version) {
    exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

void Database::checkpoint() { exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }

Database::Transaction::Transaction(Database& db) : db_(db) {
    if (db_.depth_ == 0) {
        db_.exec(QStringLiteral("BEGIN"));
    } else {
        // The counter is never reset, so savepoint names do not repeat on a connection: the first
        // nested guard gets sp1, the next sp2, even after sp1 has ended.
        savepoint_ = QStringLiteral("sp%1").arg(++db_.savepointCounter_);
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    // Raised only once the statement succeeded; a constructor that throws gets no destructor call
    // to lower it again.
    ++db_.depth_;
}

Database::Transaction::~Transaction() {
    if (done_) return;
    // Lowered before the rollback, so the depth stays right even if that statement fails.
    --db_.depth_;
    try {
        if (savepoint_.isEmpty()) {
            db_.exec(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then
            // removes it, and the outer transaction goes on.
            db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
            db_.exec(QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (const DbError&) {
        // Nothing more can be done from a destructor; the connection stays usable.
    }
}

// If the statement throws, done_ is still false and the destructor rolls back. A second call does
// nothing.
void Database::Transaction::commit() {
    if (done_) return;
    if (savepoint_.isEmpty())
        db_.exec(QStringLiteral("COMMIT"));
    else
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
    --db_.depth_;
}
