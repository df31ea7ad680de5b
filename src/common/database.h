#pragma once
// One open SQLite database file. Every query of the program goes through here:
// statements with bound parameters, errors raised as DbError, transactions as guards.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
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
    QSqlDatabase& connection() { return db_; }

    // Runs one statement with positional (?) parameters; throws DbError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Prepares a statement for repeated execution with execPrepared.
    QSqlQuery prepare(const QString& sql);
    static void execPrepared(QSqlQuery& query, const QVariantList& params);

    bool hasTable(const QString& table);
    QStringList columns(const QString& table);
    int userVersion();
    void setUserVersion(int version);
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
    Database(QString path, QSqlDatabase db);
    static std::shared_ptr<Database> openWith(const QString& path, const QString& databaseName,
                                              const QString& options);
    void configure();

    QString path_;
    QString connectionName_;
    QSqlDatabase db_;
    int depth_ = 0;
    int savepointCounter_ = 0;
};

using DbPtr = std::shared_ptr<Database>;

// Yes/No columns hold -1 for Yes and 0 for No.
constexpr int kYes = -1;
constexpr int kNo = 0;
inline int yesNo(bool value) { return value ? kYes : kNo; }
