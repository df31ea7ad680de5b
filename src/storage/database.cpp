#include "storage/database.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <cstdlib>

#include "storage/failure_reasons.h"
#include "storage/long_path_vfs.h"
#include "storage/shown_name.h"

namespace {

constexpr int kMaxFunctionArguments = 16;

DbError notOpen() { return DbError(QStringLiteral("数据库没有打开。")); }

// A text (UTF-16 bytes), a blob, or NULL as the Qt driver gives it: a QString, a QByteArray,
// or a null QString variant.
QVariant textOrBlob(int type, const void* data, int bytes) {
    if (type == SQLITE_TEXT) return QString(static_cast<const QChar*>(data), bytes / 2);
    if (type == SQLITE_BLOB) return QByteArray(static_cast<const char*>(data), bytes);
    return QVariant(QMetaType::fromType<QString>());
}

// An argument as Statement::value would read it, converted as QVariant::toInt does.
int integerArgument(sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) return int(sqlite3_value_int64(v));
    if (type == SQLITE_FLOAT) return QVariant(sqlite3_value_double(v)).toInt();
    if (type == SQLITE_TEXT)
        return textOrBlob(type, sqlite3_value_text16(v), sqlite3_value_bytes16(v)).toInt();
    if (type == SQLITE_BLOB)
        return textOrBlob(type, sqlite3_value_blob(v), sqlite3_value_bytes(v)).toInt();
    return 0;
}

void callIntegerFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    int arguments[kMaxFunctionArguments] = {};
    for (int i = 0; i < count && i < kMaxFunctionArguments; ++i)
        arguments[i] = integerArgument(values[i]);
    const auto body = reinterpret_cast<Database::IntegerFunction>(sqlite3_user_data(context));
    sqlite3_result_int64(context, body(arguments));
}

// SQLite's message on the connection, with the statement it concerns.
QString sqliteDetail(sqlite3* db, const QString& statement) {
    return QStringLiteral("%1: %2").arg(statement, QString::fromUtf8(sqlite3_errmsg(db)));
}

// Whether the text after a statement holds another, not only spaces, semicolons and comments.
bool holdsStatement(sqlite3* db, QStringView rest) {
    while (!rest.trimmed().isEmpty()) {
        sqlite3_stmt* statement = nullptr;
        const void* tail = nullptr;
        const int code =
            sqlite3_prepare16_v2(db, rest.utf16(), int(rest.size() * 2), &statement, &tail);
        sqlite3_finalize(statement);
        const qsizetype used = static_cast<const char16_t*>(tail) - rest.utf16();
        if (code != SQLITE_OK || statement || used <= 0) return true;
        rest = rest.sliced(used);
    }
    return false;
}
}  // namespace

DbError::DbError(int sqliteCode, const QString& detail)
    : std::runtime_error(databaseFailureReason(sqliteCode).toStdString()), detail_(detail) {}

// The Qt driver keeps SQLite's result code as the native code; a failure of Qt's own (no
// code) reads as an unexpected error.
DbError::DbError(const QSqlError& error, const QString& statement)
    : DbError(error.nativeErrorCode().toInt(),
              QStringLiteral("%1: %2").arg(statement, error.text())) {}

Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::fail() const {
    sqlite3* db = sqlite3_db_handle(statement_);
    const DbError error(sqlite3_extended_errcode(db),
                        sqliteDetail(db, QString::fromUtf8(sqlite3_sql(statement_))));
    sqlite3_reset(statement_);
    throw error;
}

void Statement::bind(int position, qint64 value) {
    if (sqlite3_bind_int64(statement_, position, value) != SQLITE_OK) fail();
}

void Statement::bind(int position, double value) {
    if (sqlite3_bind_double(statement_, position, value) != SQLITE_OK) fail();
}

void Statement::bind(int position, const QString& value) {
    const int rc = value.isNull() ? sqlite3_bind_null(statement_, position)
                                  : sqlite3_bind_text16(statement_, position, value.utf16(),
                                                        int(value.size()) * 2, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail();
}

// As the Qt driver binds a value: null strings and byte arrays as NULL, numbers as numbers,
// times as ISO texts, anything else as its text.
void Statement::bind(int position, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        if (sqlite3_bind_null(statement_, position) != SQLITE_OK) fail();
        return;
    }
    const void* data = value.constData();
    switch (value.typeId()) {
        case QMetaType::Int:
            return bind(position, qint64(*static_cast<const int*>(data)));
        case QMetaType::Bool:
            return bind(position, qint64(*static_cast<const bool*>(data) ? 1 : 0));
        case QMetaType::UInt:
            return bind(position, qint64(*static_cast<const uint*>(data)));
        case QMetaType::LongLong:
            return bind(position, qint64(*static_cast<const qlonglong*>(data)));
        case QMetaType::Double:
            return bind(position, *static_cast<const double*>(data));
        case QMetaType::QString:
            return bind(position, *static_cast<const QString*>(data));
        case QMetaType::QByteArray: {
            const auto* bytes = static_cast<const QByteArray*>(data);
            const int rc = bytes->isNull()
                               ? sqlite3_bind_null(statement_, position)
                               : sqlite3_bind_blob(statement_, position, bytes->constData(),
                                                   int(bytes->size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) fail();
            return;
        }
        case QMetaType::QDateTime:
            return bind(position, value.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return bind(position, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        default:
            return bind(position, value.toString());
    }
}

void Statement::run() {
    int rc = sqlite3_step(statement_);
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement_);
    if (rc != SQLITE_DONE) fail();
    sqlite3_reset(statement_);
}

void Statement::bindAll(const QVariantList& values) {
    if (values.size() != sqlite3_bind_parameter_count(statement_))
        throw DbError(SQLITE_RANGE, QStringLiteral("%1: Parameter count mismatch")
                                        .arg(QString::fromUtf8(sqlite3_sql(statement_))));
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

void Statement::run(const QVariantList& values) {
    bindAll(values);
    run();
}

bool Statement::next() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail();
    sqlite3_reset(statement_);
    return false;
}

void Statement::reset() { sqlite3_reset(statement_); }

Statement::Type Statement::type(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

qint64 Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

QVariant Statement::value(int column) const {
    switch (type(column)) {
        case Type::Integer:
            return integer(column);
        case Type::Real:
            return real(column);
        case Type::Text:
            return QString(
                reinterpret_cast<const QChar*>(sqlite3_column_text16(statement_, column)),
                sqlite3_column_bytes16(statement_, column) / 2);
        case Type::Blob:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                              sqlite3_column_bytes(statement_, column));
        case Type::Null:
            break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

// Through the column's value, so that the type test and the read lock the connection once.
std::optional<double> Statement::number(int column) const {
    // One look at the column: the loops over every field of thousands of rows pay for each.
    sqlite3_value* v = sqlite3_column_value(statement_, column);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_NULL:
            return std::nullopt;
        default: {
            bool ok = false;
            const double converted = value(column).toDouble(&ok);
            if (!ok) return std::nullopt;
            return converted;
        }
    }
}

std::optional<int> Statement::toIntIfNumber(int column) const {
    sqlite3_value* v = sqlite3_column_value(statement_, column);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return int(sqlite3_value_int64(v));
        case SQLITE_NULL:
            return std::nullopt;
        default: {
            bool ok = false;
            const int number = value(column).toInt(&ok);
            return ok ? std::optional(number) : std::nullopt;
        }
    }
}

bool Statement::integers(int first, std::span<qint64> out) const {
    for (size_t i = 0; i < out.size(); ++i) {
        sqlite3_value* v = sqlite3_column_value(statement_, first + int(i));
        if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
        out[i] = sqlite3_value_int64(v);
    }
    return true;
}

// NULL and what is no number read as toInt gives them: 0.
int Statement::toInt(int column) const { return toIntIfNumber(column).value_or(0); }

qint64 Statement::toLongLong(int column) const {
    sqlite3_value* v = sqlite3_column_value(statement_, column);
    return sqlite3_value_type(v) == SQLITE_INTEGER ? qint64(sqlite3_value_int64(v))
                                                   : value(column).toLongLong();
}

int Statement::columnCount() const { return sqlite3_column_count(statement_); }

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

namespace {
// Every Database whose connection is open. Never destroyed: a Database that is a static's, or
// held by one, leaves it at static exit, after every other static has gone. One UI thread opens
// and closes them all.
std::vector<Database*>& openDatabases() {
    static auto* open = new std::vector<Database*>;
    return *open;
}
}  // namespace

Database::Database(QString path, QSqlDatabase db)
    : path_(std::move(path)), connectionName_(db.connectionName()), db_(std::move(db)) {
    const QVariant handle = db_->driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        handle_ = *static_cast<sqlite3* const*>(handle.constData());
    openDatabases().push_back(this);
}

Database::~Database() { close(); }

void Database::close() {
    if (!db_) return;
    std::erase(openDatabases(), this);
    kept_.clear();  // every statement of ours is finalized before the connection closes
    handle_ = nullptr;
    db_->close();
    db_.reset();
    QSqlDatabase::removeDatabase(connectionName_);
}

void closeOpenDatabases() {
    while (!openDatabases().empty()) openDatabases().back()->close();
}

// Which file could not be opened, and why.
DbError Database::openFailure(const QString& path, const DbError& error) {
    return DbError(QStringLiteral("无法打开数据库 %1：%2").arg(shownPath(path), error.message()),
                   error.detail());
}

std::shared_ptr<Database> Database::openWith(const QString& path, const QString& databaseName,
                                             const QString& options) {
    const QString name =
        QStringLiteral("lotto3d-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(options);
    if (!db.open()) {
        const DbError error(db.lastError(), databaseName);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw openFailure(path, error);
    }
    std::shared_ptr<Database> result(new Database(path, db));
    db = QSqlDatabase();  // the Database holds the only handle from here on
    try {
        result->configure();
    } catch (const DbError& error) {
        throw openFailure(path, error);
    }
    // Exit handlers and the destructors of statics run in the reverse order of their
    // registration. Qt makes its SQL statics when first asked (the connection registry and the
    // driver's plugin, the empty connection just assigned, a query's empty parts), as the lines
    // above did: registered after them, the close runs before they go, also where Qt itself
    // calls exit() and no stack unwinds.
    [[maybe_unused]] static const bool closesAtExit = std::atexit(closeOpenDatabases) == 0;
    return result;
}

namespace {
// The file as SQLite opens it: a URI with its mode, through the long-path layer where the
// path is longer than SQLite's own file layer takes.
QString fileUri(const QString& path, const char* mode) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString uri = QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded) +
                  QStringLiteral("?mode=") + QLatin1String(mode);
    if (const char* layer = fileLayerFor(QFile::encodeName(absolute)))
        uri += QStringLiteral("&vfs=") + QLatin1String(layer);
    return uri;
}
const QString kConnectOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000");
}  // namespace

std::shared_ptr<Database> Database::open(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("数据库文件不存在: ") + shownPath(path));
    // mode=rw makes SQLite itself refuse to create a missing file.
    return openWith(path, fileUri(path, "rw"), kConnectOptions);
}

std::shared_ptr<Database> Database::create(const QString& path) {
    return openWith(path, fileUri(path, "rwc"), kConnectOptions);
}

void Database::configure() {
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Read the schema once: a file that is not a database fails here, not later.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    if (!db_) throw notOpen();
    QSqlQuery query(*db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) throw DbError(query.lastError(), sql);
    for (const QVariant& p : params) query.addBindValue(p);
    if (!query.exec()) throw DbError(query.lastError(), sql);
    return query;
}

void Database::run(const QString& sql, const QVariantList& params) { kept(sql).run(params); }

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement& query = kept(sql);
    query.bindAll(params);
    if (!query.next()) return QVariant();
    QVariant value = query.value(0);
    query.reset();  // no read left open on the file
    return value;
}

Statement Database::prepare(const QString& sql) {
    if (!handle_) throw notOpen();
    const QStringView text(sql);
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    const int code =
        sqlite3_prepare16_v2(handle_, text.utf16(), int(text.size() * 2), &statement, &tail);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw DbError(code, sqliteDetail(handle_, sql));
    }
    Statement prepared(statement);
    // SQLite prepares the first statement of a text and leaves the rest: a text of two would
    // run only half of what it says, so it is refused.
    if (holdsStatement(handle_, text.sliced(static_cast<const char16_t*>(tail) - text.utf16())))
        throw DbError(QStringLiteral("数据库语句有误：一次只能执行一条语句。"), sql);
    return prepared;
}

void Database::defineFunction(const char* name, int arguments, IntegerFunction body) {
    const QString key = QString::fromLatin1(name);
    if (functions_.contains(key)) return;
    if (!handle_ || arguments > kMaxFunctionArguments ||
        sqlite3_create_function_v2(handle_, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   reinterpret_cast<void*>(body), callIntegerFunction, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        throw DbError(key + QStringLiteral(": 无法定义函数"));
    functions_ << key;
}

Statement& Database::kept(const QString& sql) {
    for (auto& [text, statement] : kept_)
        if (text == sql) return statement;
    Statement prepared = prepare(sql);
    if (kept_.size() >= kKeptStatements) kept_.erase(kept_.begin());
    kept_.emplace_back(sql, std::move(prepared));
    return kept_.back().second;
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

void Database::syncEveryCommit() { exec(QStringLiteral("PRAGMA synchronous=FULL")); }

void Database::checkpoint() { exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }

Database::Transaction::Transaction(Database& db) : db_(db) {
    if (db_.depth_ == 0) {
        db_.run(QStringLiteral("BEGIN"));
    } else {
        // Only open savepoints need distinct names, so the depth names them.
        savepoint_ = QStringLiteral("sp%1").arg(db_.depth_);
        db_.run(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
    ++db_.depth_;
}

Database::Transaction::~Transaction() {
    if (done_) return;
    --db_.depth_;
    try {
        if (savepoint_.isEmpty()) {
            db_.run(QStringLiteral("ROLLBACK"));
        } else {
            db_.run(QStringLiteral("ROLLBACK TO ") + savepoint_);
            db_.run(QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (const DbError&) {
        // Nothing more can be done from a destructor; the connection stays usable.
    }
}

void Database::Transaction::commit() {
    if (done_) return;
    if (savepoint_.isEmpty())
        db_.run(QStringLiteral("COMMIT"));
    else
        db_.run(QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
    --db_.depth_;
}

void removeDatabaseFiles(const QString& path) {
    QFile::remove(path);
    for (const QString& suffix : kDatabaseSideFiles) QFile::remove(path + suffix);
}
