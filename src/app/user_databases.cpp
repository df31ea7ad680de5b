#include "app/user_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <future>
#include <limits>
#include <map>
#include <vector>

#include "app/users.h"
#include "common/damaged_database.h"
#include "common/database.h"
#include "common/program_folder.h"
#include "common/schema.h"
#include "common/state.h"
#include "common/ui_service.h"
#include "history/draw_record.h"
#include "history/draw_store.h"

namespace {

const QString kDatabaseError = QStringLiteral("数据库错误");

// The set cannot be used as it is: the program ends with the database error message.
struct Unusable {};

QString userFolder() { return QDir(programDir()).filePath(g.CurrentUser); }

void copyTemplate(TemplateKind kind, const QString& target) {
    if (!copyTemplateIfMissing(programDir(), kind, target))
        throw DbError(QStringLiteral("无法复制模板数据库 %1 到 %2")
                          .arg(templateFileName(kind), QDir::toNativeSeparators(target)));
}

QString historyPath() { return programDir() + g.UserDbRelPath; }
QString filnumPath() { return QDir(userFolder()).filePath(QStringLiteral("filnum.mdb")); }
QString gailvPath() { return QDir(userFolder()).filePath(templateFileName(TemplateKind::Gailv)); }

// Damage checks started ahead of the opens, by path; an open takes its file's check once.
std::map<QString, std::future<bool>>& checksAhead() {
    static std::map<QString, std::future<bool>> checks;
    return checks;
}

// Whether a check started ahead for the file has passed; it is waited for and taken.
bool passedAhead(const QString& path) {
    auto& checks = checksAhead();
    const auto found = checks.find(path);
    if (found == checks.end()) return false;
    const bool passed = found->second.get();
    checks.erase(found);
    return passed;
}

// Opens a file that is a sound database of its kind, or gives nothing. A check that passed
// ahead stands for the file's damage check; any other outcome is checked again here.
DbPtr openSound(const QString& path, TemplateKind kind) {
    const bool checked = passedAhead(path);
    if (!holdsBytes(path)) return nullptr;
    try {
        DbPtr db = Database::open(path);
        if (holdsItsTables(*db, kind) &&
            (checked || db->scalar(QStringLiteral("PRAGMA quick_check")).toString() == "ok"))
            return db;
    } catch (const DbError&) {
    }
    return nullptr;
}

// One database of the set: a missing file comes from its template; a damaged or foreign one
// (or a folder in its place) is kept under a backup name beside a fresh template copy, and
// the user is told which file it was and where it is kept. Only a folder that takes no
// change leaves the set unusable.
DbPtr openOrReplace(TemplateKind kind, const QString& path, const QString& what) {
    if (!QFileInfo::exists(path)) {
        copyTemplate(kind, path);
        return Database::open(path);
    }
    if (DbPtr db = openSound(path, kind)) return db;
    const QString backup = backupName(path);
    try {
        moveAside(path, backup);
        copyTemplate(kind, path);
    } catch (const DbError&) {
        throw Unusable{};
    }
    ui().message(QStringLiteral("%1 %2 已损坏，已另存为同一文件夹中的 %3，并以空白数据库替换。")
                     .arg(what, QDir::toNativeSeparators(path), QFileInfo(backup).fileName()),
                 kDatabaseError, MsgIcon::Warning);
    return Database::open(path);
}

void createTemplateTable(Database& db, const QString& name) {
    const TableDef* def = findTableDef(TemplateKind::History, name);
    db.exec(createTableSql(*def));
    for (const QString& row : def->seedRows) db.exec(row);
}

struct FigRow {
    qint64 idx, fig0;
    DrawTriple digits;
    int znumY;
};

std::vector<FigRow> readFig(Database& db) {
    std::vector<FigRow> rows;
    QSqlQuery query = db.exec(
        QStringLiteral(
            "SELECT [Idx],[fig0],[fig1],[fig2],[fig3],[ZnumY] FROM [fig] ORDER BY [Idx] LIMIT ?"),
        {kMaxDraws});
    while (query.next())
        rows.push_back({query.value(0).toLongLong(),
                        query.value(1).toLongLong(),
                        {query.value(2).toInt(), query.value(3).toInt(), query.value(4).toInt()},
                        query.value(5).toInt()});
    return rows;
}

bool validDigits(const DrawTriple& digits) {
    for (int d : digits)
        if (d < 0 || d > 9) return false;
    return true;
}

// Replays the omission advance over the stored draws. The first draw's omission sum tells
// the start state: 0 after a whole history text was read, 1 after a start from empty.
void rebuildYlqs(Database& db) {
    const std::vector<FigRow> rows = readFig(db);
    Database::Transaction transaction(db);
    createTemplateTable(db, QStringLiteral("Ylqs"));
    DrawRowWriter writer(db);
    OmissionState state{};
    const int16_t start = !rows.empty() && rows.front().znumY != 0 ? 1 : 0;
    for (auto& digit : state)
        for (int p = 1; p <= 3; ++p) digit[p] = start;
    for (const FigRow& row : rows) {
        if (validDigits(row.digits)) state = AdvanceOmission(state, row.digits);
        // fig0 holds the draw index for a draw without an issue number; Ylqs keeps 0 then.
        writer.writeYlqs(static_cast<int32_t>(row.fig0 == row.idx ? 0 : row.fig0), state);
    }
    transaction.commit();
}

void rebuildGailv(Database& db) {
    const std::vector<FigRow> rows = readFig(db);
    Database::Transaction transaction(db);
    createTemplateTable(db, QStringLiteral("Gailv"));
    HitCounts counts{};
    for (const FigRow& row : rows) addDigitHits(counts, row.digits);
    if (!rows.empty()) {
        const HitPercents percents = hitPercents(counts, static_cast<int>(rows.size()));
        Statement update = db.prepare(QStringLiteral(
            "UPDATE [Gailv] SET [Gailv1] = ?, [Gailv2] = ?, [Gailv3] = ? WHERE rowid = ?"));
        for (int k = 0; k <= 9; ++k)
            update.run({percents[1][k], percents[2][k], percents[3][k], k + 1});
    }
    transaction.commit();
}

void repairHistory(Database& db) {
    upgradeSchema(db, TemplateKind::History,
                  {QStringLiteral("fig"), QStringLiteral("Ylqs"), QStringLiteral("Gailv")});
    if (!db.hasTable(QStringLiteral("Ylqs"))) rebuildYlqs(db);
    if (!db.hasTable(QStringLiteral("Gailv"))) rebuildGailv(db);
}

// The last Ylqs row is the current omission state; a missing or empty field keeps its count.
void readOmission(Database& db) {
    QSqlQuery last = db.exec(QStringLiteral("SELECT * FROM [Ylqs] ORDER BY rowid DESC LIMIT 1"));
    if (!last.next()) return;
    const QSqlRecord record = last.record();
    for (int p = 1; p <= 3; ++p) {
        for (int d = 0; d <= 9; ++d) {
            const int column = record.indexOf(QStringLiteral("ylqs%1").arg(10 * p + d));
            if (column < 0 || last.value(column).isNull()) continue;
            bool ok = false;
            const int value = last.value(column).toInt(&ok);
            if (ok && value >= std::numeric_limits<int16_t>::min() &&
                value <= std::numeric_limits<int16_t>::max())
                g.CurrentOmission[d][p] = static_cast<int16_t>(value);
        }
    }
}

void openUserDatabases(std::optional<int>* drawsLoaded) {
    // The name leads to files: it must name a folder inside the program folder.
    if (unusableUserFolder(g.CurrentUser, programDir()))
        throw DbError(QStringLiteral("用户名不能用作文件夹: ") + g.CurrentUser);
    if (!QDir().mkpath(userFolder()))
        throw DbError(QStringLiteral("无法建立用户文件夹 ") +
                      QDir::toNativeSeparators(userFolder()));
    g.UserDbPath = historyPath();
    g.dbHistory = openOrReplace(TemplateKind::History, g.UserDbPath, QStringLiteral("历史数据库"));
    repairHistory(*g.dbHistory);
    readOmission(*g.dbHistory);
    g.dbFilnum = openOrReplace(TemplateKind::Filnum, filnumPath(), QStringLiteral("筛选数据库"));
    upgradeSchema(*g.dbFilnum, TemplateKind::Filnum);
    g.dbSave = openOrReplace(TemplateKind::Numsave,
                             QDir(userFolder()).filePath(QStringLiteral("numsave.mdb")),
                             QStringLiteral("选号保存数据库"));
    upgradeSchema(*g.dbSave, TemplateKind::Numsave);
    // Never opened, but kept sound: it is part of the set a user was given.
    if (QFileInfo::exists(gailvPath()))
        openOrReplace(TemplateKind::Gailv, gailvPath(), QStringLiteral("概率数据库"));
    if (g.ParamArraysLoaded) return;
    try {
        const int draws = LoadParamArrays();
        if (drawsLoaded) *drawsLoaded = draws;
    } catch (const DbError&) {
        throw Unusable{};
    }
}

}  // namespace

void startUserDatabaseChecks() {
    if (unusableUserFolder(g.CurrentUser, programDir())) return;
    for (const QString& path : {historyPath(), filnumPath()})
        if (QFileInfo(path).isFile())
            checksAhead()[path] =
                std::async(std::launch::async, passesQuickCheck, QFile::encodeName(path));
}

InitOutcome InitializeUserDatabases(std::optional<int>* drawsLoaded) {
    // Checks started ahead belong to this open alone, whatever it takes of them.
    struct ForgetChecks {
        ~ForgetChecks() { checksAhead().clear(); }
    } forget;
    try {
        openUserDatabases(drawsLoaded);
        return InitOutcome::Ready;
    } catch (const Unusable&) {
        ui().message(
            QStringLiteral("数据库读写错误,程序即将退出!请您删除该用户名,然后新建用户进入."),
            kDatabaseError, MsgIcon::Critical, MsgButtons::Ok);
    } catch (const DbError& error) {
        ui().message(QStringLiteral("用户数据库无法打开或恢复，程序即将退出!\n") + error.message(),
                     kDatabaseError, MsgIcon::Critical, MsgButtons::Ok);
    }
    return InitOutcome::EndProcess;
}
