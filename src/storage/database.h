#pragma once
// One open SQLite database file. Every query of the program goes through here:
// statements with bound parameters, errors raised as DbError, transactions as guards.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class QSqlError;

// A failed database action. message() is what the user is told, in Chinese: the program's own
// words, or for a failure SQLite reported the reason its code names (locked, disk full,
// read-only, damaged, ...), never the statement or SQLite's English, which detail() keeps.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    // SQLite's result code and the statement with SQLite's message.
    DbError(int sqliteCode, const QString& detail);
    DbError(const QSqlError& error, const QString& statement);
    DbError(const QString& message, const QString& detail)
        : std::runtime_error(message.toStdString()), detail_(detail) {}
    QString message() const { return QString::fromStdString(what()); }
    const QString& detail() const { return detail_; }

  private:
    QString detail_;
};

class Database;

// A table's or column's name as a statement writes it: in brackets, whatever it holds.
inline QString bracketedName(const QString& name) {
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// A statement prepared once on a database's connection and run many times: values bind by
// position (?1, ?2, ...) and rows are read column by column straight from SQLite, with no
// QVariant on the way, for the loops over thousands of rows. Destroy it before its Database.
class Statement {
  public:
    enum class Type { Integer, Real, Text, Blob, Null };

    Statement() = default;  // none yet: assign a prepared one before use
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    void bind(int position, qint64 value);
    void bind(int position, int value) { bind(position, qint64(value)); }
    void bind(int position, double value);
    void bind(int position, const QString& value);
    void bind(int position, const QVariant& value);  // by its type; invalid or null binds NULL
    // Runs the statement to its end with the values bound (they stay for the next run).
    void run();
    // Binds the values to ?1, ?2, ... in order, then runs.
    void run(const QVariantList& values);
    // Binds the values to ?1, ?2, ... in order; their count must be the statement's.
    void bindAll(const QVariantList& values);
    // Steps to the next row of a query: false after the last, the statement then reset.
    bool next();
    void reset();

    Type type(int column) const;
    bool isNull(int column) const { return type(column) == Type::Null; }
    qint64 integer(int column) const;
    double real(int column) const;
    // The column as the Qt driver gives it: qint64, double, QString, QByteArray, or a null
    // QString variant for NULL.
    QVariant value(int column) const;
    // The column as a number: an integer or real read straight, a text or blob as
    // value(column).toDouble() converts it; nothing for NULL or what is no number.
    std::optional<double> number(int column) const;
    // The column as value(column).toInt() / toLongLong() gives it, integers read straight.
    int toInt(int column) const;
    qint64 toLongLong(int column) const;
    // The column as value(column).toInt(&ok) gives it, nothing for NULL or what is no number:
    // one look at an integer or NULL column, for loops over many.
    std::optional<int> toIntIfNumber(int column) const;
    // Columns first .. first + out.size() - 1 as whole numbers, where every one of them is an
    // integer; false (out then undefined) where one is not, to be read column by column.
    bool integers(int first, std::span<qint64> out) const;
    int columnCount() const;
    QString columnName(int column) const;

  private:
    friend class Database;
    explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
    [[noreturn]] void fail() const;

    sqlite3_stmt* statement_ = nullptr;
};

class Database {
  public:
    // Opens an existing file read-write; a missing file is an error, never created.
    static std::shared_ptr<Database> open(const QString& path);
    // Creates a new empty file (used only for templates and scratch files).
    static std::shared_ptr<Database> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    QSqlDatabase& connection() { return *db_; }

    // Runs one statement with positional (?) parameters and gives its rows; throws DbError.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // Runs one statement whose rows, if any, nobody reads; throws DbError. Its prepared form is
    // kept for the next run of the same text: a change runs the same few statements each time.
    void run(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row. Kept
    // prepared as run() keeps its statements.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Prepares a statement for repeated runs; throws DbError.
    Statement prepare(const QString& sql);

    // A function of whole-number arguments computed in C++, as statements call it.
    using IntegerFunction = qint64 (*)(const int* arguments);
    // Makes `body` callable as name(a, b, ...) with exactly `arguments` arguments (at most 16)
    // in this connection's statements, once per name: a name defined before keeps its body.
    // Each argument arrives as the Qt driver's value of it would convert with toInt (NULL 0).
    void defineFunction(const char* name, int arguments, IntegerFunction body);

    bool hasTable(const QString& table);
    QStringList columns(const QString& table);
    int userVersion();
    void setUserVersion(int version);
    // Each commit reaches the disk before it returns, for a database that a file outside it
    // follows (the history text): the file is put in place only after the commit.
    void syncEveryCommit();
    // Writes the WAL back into the main file, so the file can be copied.
    void checkpoint();

    // One transaction per user action: nested guards become savepoints.
    class Transaction {
      public:
        explicit Transaction(Database& db);
        ~Transaction();  // rolls back unless committed
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        Database& db_;
        QString savepoint_;
        bool done_ = false;
    };

  private:
    friend void closeOpenDatabases();
    Database(QString path, QSqlDatabase db);
    // Finishes the statements and closes the connection, once; the Database then holds nothing
    // of Qt's.
    void close();
    static std::shared_ptr<Database> openWith(const QString& path, const QString& databaseName,
                                              const QString& options);
    static DbError openFailure(const QString& path, const DbError& error);
    void configure();
    // The statement of this text, prepared on its first use and kept; the least recently
    // prepared goes once kKeptStatements are kept. Each use leaves it reset.
    Statement& kept(const QString& sql);
    static constexpr size_t kKeptStatements = 64;

    sqlite3* handle_ = nullptr;  // the Qt driver's own connection
    std::vector<std::pair<QString, Statement>> kept_;
    QStringList functions_;

    QString path_;
    QString connectionName_;
    std::optional<QSqlDatabase> db_;  // none once closed
    int depth_ = 0;
};

using DbPtr = std::shared_ptr<Database>;

// Closes every connection still open, whoever holds its Database: each holder keeps an object
// that holds nothing of Qt's. Runs at exit() (registered with the first connection), which
// comes before Qt's own SQL statics go whichever way the process ends: main returning, or Qt
// calling exit() itself when the display is lost. The program's state, itself a static,
// would otherwise close its databases at static exit, after Qt's connection registry is gone.
void closeOpenDatabases();

// The files SQLite keeps beside a database: its write-ahead log and that log's index, or the
// rollback journal of a file another program wrote. They belong to the database they stand
// beside and go wherever it goes.
inline const QStringList kDatabaseSideFiles = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                               QStringLiteral("-journal")};
// Removes a database file with the files SQLite keeps beside it.
void removeDatabaseFiles(const QString& path);

// Yes/No columns hold -1 for Yes and 0 for No.
constexpr int kYes = -1;
constexpr int kNo = 0;
inline int yesNo(bool value) { return value ? kYes : kNo; }
