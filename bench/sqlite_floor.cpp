/*
 * Does the program's database and file work with bare SQLite and POSIX calls, so that benchmarks
 * have a least cost to compare with. A database is created from the template tables, opened as a
 * FloorDb and driven through FloorStatements, whose values are bound, stepped and reset for each
 * row. benchHistoryRows derives rows in memory, storeHistoryRows writes them and readFigColumns
 * reads the fig table back into column arrays. SQLite errors from opening, preparing, stepping and
 * exec end in an exception carrying SQLite's message.
 */
#include "sqlite_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "bench_support.h"
#include "history/draw_record.h"

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what) {
    throw std::runtime_error(
        (what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}

// One placeholder is made per column, so a row must hold its values in the order of the columns:
// two columns a and b give "(a, b) VALUES (?, ?)".
QString insertSql(const QString& table, const QStringList& columns) {
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Only a QVariant of type double stays real. Anything else goes through toLongLong, which yields 0
// for what it cannot convert.
FloorValue floorValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Double) return {true, 0, value.toDouble()};
    return {false, value.toLongLong(), 0};
}

FloorValue integer(sqlite3_int64 v) { return {false, v, 0}; }

QString figInsertSql() {
    return insertSql(QStringLiteral("fig"),
                     QStringList{"Idx", "fig0", "fig1", "fig2", "fig3"} + drawFieldNames());
}

// The column number is position times ten plus digit, 10 to 39, so digit 7 of position 2 is
// ylqs27. benchHistoryRows pushes its values in this same order.
QString ylqsInsertSql() {
    QStringList columns{QStringLiteral("qihao")};
    for (int c = 10; c <= 39; ++c) columns << QStringLiteral("ylqs%1").arg(c);
    return insertSql(QStringLiteral("Ylqs"), columns);
}

}  // namespace

// Opens an existing file only: without the create flag a missing file throws, so
// createFloorDatabase has to run first.
FloorDb::FloorDb(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        fail(db_, path);
    exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL syncs at checkpoints rather than at every commit.
    exec("PRAGMA synchronous=NORMAL");
}

FloorDb::~FloorDb() { sqlite3_close_v2(db_); }

void FloorDb::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db_, QString::fromUtf8(sql));
}

FloorStatement::FloorStatement(FloorDb& db, const QString& sql) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr) !=
        SQLITE_OK)
        fail(db.handle(), sql);
}

FloorStatement::~FloorStatement() { sqlite3_finalize(stmt_); }

void FloorStatement::bind(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void FloorStatement::bind(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

// SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes may go once this returns.
void FloorStatement::bind(int index, const QByteArray& utf8) {
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool FloorStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail(db_.handle(), QString::fromUtf8(sqlite3_sql(stmt_)));
    return false;
}

// Steps to the end, dropping result rows, then resets, because SQLite refuses new bindings on a
// statement still in progress. Bound values survive the reset.
void FloorStatement::run() {
    while (step()) {
    }
    reset();
}

void FloorStatement::reset() { sqlite3_reset(stmt_); }

// SQLite numbers parameters from 1, so the value at index i goes to parameter i + 1.
void runRow(FloorStatement& statement, const FloorRow& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i].real)
            statement.bind(int(i) + 1, row[i].number);
        else
            statement.bind(int(i) + 1, row[i].integer);
    }
    statement.run();
}

FloorHistory benchHistoryRows() {
    FloorHistory rows;
    std::optional<DrawTriple> previous;
    OmissionState omission{};
    int n = 0;
    for (const FixtureDraw& draw : benchDraws()) {
        ++n;
        // The parameters come from the omission counts and digits as they stood before this draw,
        // so both are advanced only afterwards. The first draw has no previous digits.
        const DrawParams params = DeriveDrawParams(draw.digits, previous, omission);
        omission = AdvanceOmission(omission, draw.digits);
        previous = draw.digits;
        // An issue of 0 is replaced by the draw's running number in the fig and copy rows; the
        // ylqs row takes the issue as it is.
        const int32_t stored = draw.issue == 0 ? n : draw.issue;
        FloorRow copy{integer(n), integer(stored)};
        for (int d : draw.digits) copy.push_back(integer(d));
        FloorRow fig = copy;
        for (const QVariant& value : drawFieldValues(params)) fig.push_back(floorValue(value));
        FloorRow ylqs{integer(draw.issue)};
        for (int p = 1; p <= 3; ++p)
            for (int d = 0; d <= 9; ++d) ylqs.push_back(integer(omission[d][p]));
        rows.fig.push_back(std::move(fig));
        rows.ylqs.push_back(std::move(ylqs));
        rows.copy.push_back(std::move(copy));
    }
    return rows;
}

// Replaces the content of both tables in one transaction, so there is one commit for the whole
// history instead of one per row.
void storeHistoryRows(FloorDb& history, const FloorHistory& rows) {
    FloorStatement fig(history, figInsertSql());
    FloorStatement ylqs(history, ylqsInsertSql());
    history.exec("BEGIN");
    history.exec("DELETE FROM [fig]");
    history.exec("DELETE FROM [Ylqs]");
    for (const FloorRow& row : rows.fig) runRow(fig, row);
    for (const FloorRow& row : rows.ylqs) runRow(ylqs, row);
    history.exec("COMMIT");
}

QString copyInsertSql() {
    return insertSql(QStringLiteral("fig"), {"idx", "fig0", "fig1", "fig2", "fig3"});
}

namespace {

// Whether the rows as stored run in rising whole-number Idx order, so the stored order is the
// Idx order and needs no sort.
bool figStoredInIdxOrder(FloorDb& db) {
    FloorStatement idx(db, QStringLiteral("SELECT [Idx] FROM [fig] ORDER BY rowid"));
    bool first = true;
    sqlite3_int64 last = 0;
    while (idx.step()) {
        const sqlite3_int64 value = sqlite3_column_int64(idx.get(), 0);
        // A non-integer Idx, a duplicate or a step back settles it: 1, 2, 2 fails at the third
        // row. An empty table counts as ordered.
        if (sqlite3_column_type(idx.get(), 0) != SQLITE_INTEGER || (!first && value <= last))
            return false;
        first = false;
        last = value;
    }
    return true;
}

}  // namespace

// Draw n lands in slot n of each column array, slot 0 staying unused. The arrays are shared by all
// calls, so a shorter table leaves older values behind its last row.
int readFigColumns(FloorDb& db) {
    // One array per column, as the program keeps them; static, so the floor pays no allocation.
    static std::vector<std::array<double, kDrawSlots>> reals(64);
    static std::vector<std::array<int32_t, kDrawSlots>> integers(64);
    FloorStatement rows(db, figStoredInIdxOrder(db)
                                ? QStringLiteral("SELECT * FROM [fig] ORDER BY rowid")
                                : QStringLiteral("SELECT * FROM [fig] ORDER BY [Idx]"));
    const int columns = std::min(sqlite3_column_count(rows.get()), 64);
    std::vector<bool> real(size_t(columns), false);
    for (int c = 0; c < columns; ++c)
        real[size_t(c)] = QByteArray(sqlite3_column_name(rows.get(), c)).startsWith("Lcz");
    int n = 0;
    while (rows.step()) {
        // Rows past kMaxDraws are still stepped and counted in the result, but not stored.
        if (++n > kMaxDraws) continue;
        for (int c = 0; c < columns; ++c) {
            if (real[size_t(c)])
                reals[size_t(c)][size_t(n)] = sqlite3_column_double(rows.get(), c);
            else
                integers[size_t(c)][size_t(n)] = sqlite3_column_int(rows.get(), c);
        }
    }
    return n;
}

// Writes a temporary file beside the target and syncs it before the rename, so the target name
// never points to half-written data. A short write counts as failure. The folder itself is not
// synced here.
void saveFloorFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".floor";
    const int fd = ::open(temporary.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + temporary.toStdString());
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                         ::fdatasync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), target.constData()) != 0)
        throw std::runtime_error("cannot save " + target.toStdString());
}

void createFloorDatabase(const QString& path, TemplateKind kind) {
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(db, path);
    // Each table is created before its seed rows, which are SQL statements themselves, are run.
    for (const TableDef& table : templateTables(kind))
        for (const QString& sql : QStringList{createTableSql(table)} + table.seedRows)
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(db, sql);
    sqlite3_close_v2(db);
}

FloorFile::FloorFile(TemplateKind kind) {
    const QString path = dir_.filePath(QStringLiteral("floor.mdb"));
    createFloorDatabase(path, kind);
    db_ = std::make_unique<FloorDb>(path);
}

void copyDatabase(const QString& from, const QString& to) {
    // VACUUM INTO refuses a target that already has content, so an old copy goes first.
    QFile::remove(to);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(from).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail(db, from);
    sqlite3_stmt* vacuum = nullptr;
    const QByteArray target = to.toUtf8();
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr) != SQLITE_OK) fail(db, from);
    sqlite3_bind_text(vacuum, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(vacuum);
    sqlite3_finalize(vacuum);
    if (rc != SQLITE_DONE) fail(db, to);
    sqlite3_close_v2(db);
}
