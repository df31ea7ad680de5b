#include "app/user_databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <vector>

#include "app/users.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "history/append_draws.h"
#include "history/draw_record.h"
#include "history/draw_store.h"
#include "history/draws_change.h"
#include "history/history_rebuild.h"
#include "history/keeping/draw_copy.h"
#include "history/keeping/kept_notices.h"
#include "history/omission_row.h"
#include "storage/damaged_database.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/shown_name.h"

namespace {

const QString kDatabaseError = QStringLiteral("数据库错误");

// The draws of a sound history cannot be read: the program ends with the database error
// message.
struct Unusable {};

QString userFolder() { return QDir(programDir()).filePath(g.CurrentUser); }

// Copies the template to target; what fails is told of `file`, the user's file the copy is
// for (target may be a scratch name beside it the user never sees).
void copyTemplate(TemplateKind kind, const QString& target, const QString& file) {
    if (const QString failure = copyTemplateIfMissing(programDir(), kind, target);
        !failure.isEmpty())
        throw DbError(QStringLiteral("无法复制模板数据库 %1 到 %2：%3")
                          .arg(templateFileName(kind), shownPath(file), failure));
}
void copyTemplate(TemplateKind kind, const QString& target) { copyTemplate(kind, target, target); }

QString historyPath() { return programDir() + g.UserDbRelPath; }
QString filnumPath() { return QDir(userFolder()).filePath(QStringLiteral("filnum.mdb")); }
QString numsavePath() { return QDir(userFolder()).filePath(QStringLiteral("numsave.mdb")); }
QString gailvPath() { return QDir(userFolder()).filePath(templateFileName(TemplateKind::Gailv)); }

// Verdicts reached ahead of the opens, by path; an open takes its file's verdict once.
std::map<QString, std::future<DatabaseVerdict>>& verdictsAhead() {
    static std::map<QString, std::future<DatabaseVerdict>> verdicts;
    return verdicts;
}

DatabaseVerdict verdictOf(const QString& path, TemplateKind kind) {
    auto& verdicts = verdictsAhead();
    const auto found = verdicts.find(path);
    if (found == verdicts.end()) return judgeDatabase(path, kind, TablesWanted::OfItsKind);
    const DatabaseVerdict verdict = found->second.get();
    verdicts.erase(found);
    return verdict;
}

// A file whose surroundings kept SQLite from it: `reason` is theirs (a full disk, say).
struct Unjudged : DbError {
    Unjudged(const QString& message, const QString& why) : DbError(message), reason(why) {}
    QString reason;
};

// What SQLite says of a file of the set; nothing when the file is missing. A file SQLite
// cannot read (a full disk, a lock, no permission) is no damage: it stays exactly as it is,
// and Unjudged tells why.
std::optional<DatabaseVerdict> judgeIfPresent(TemplateKind kind, const QString& path,
                                              const QString& what) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    const DatabaseVerdict verdict = verdictOf(path, kind);
    if (verdict.kind == DatabaseVerdict::Unjudged)
        throw Unjudged(QStringLiteral("%1 %2 无法读取，文件保持原样：%3")
                           .arg(what, shownPath(path), verdict.reason),
                       verdict.reason);
    return verdict;
}

// Told when a damaged file could not be replaced and so stays where it was.
DbError keptAsItWas(const QString& what, const QString& path, const QString& reason) {
    return DbError(QStringLiteral("%1 %2 已损坏，但未能另存并替换，文件保持原样：%3")
                       .arg(what, shownPath(path), reason));
}

QString replacedText(const QString& what, const QString& path, const QString& backup,
                     const QString& replacement) {
    return QStringLiteral("%1 %2 已损坏，已另存为同一文件夹中的 %3，并以%4替换。")
        .arg(what, shownPath(path), shownName(QFileInfo(backup).fileName()), replacement);
}

// Keeps a damaged file under a backup name and puts the file makeFresh fills in its place;
// what the user is told of it. A damaged file that cannot be replaced stays where it was,
// and DbError tells why.
QString replaceWith(const QString& path, const QString& what,
                    const std::function<void(const QString& fresh)>& makeFresh,
                    const QString& replacement) {
    const QString backup = backupName(path);
    try {
        replaceDamaged(path, backup, makeFresh);
    } catch (const DbError& error) {
        throw keptAsItWas(what, path, error.message());
    }
    return replacedText(what, path, backup, replacement);
}

// A replacement that ended before the fresh file took the damaged one's place is finished
// first; what the user is told of it.
void finishLeftReplacement(const QString& path, const QString& what, QStringList& notices) {
    try {
        if (finishReplacement(path))
            notices << QStringLiteral("%1 %2 上次替换时中断，替换它的新数据库现已放到它的位置。")
                           .arg(what, shownPath(path));
    } catch (const DbError& error) {
        throw DbError(QStringLiteral("%1 %2 上次替换时中断，新数据库未能放到它的位置：%3")
                          .arg(what, shownPath(path), error.message()));
    }
}

// One database of the set, made sound. A missing file comes from its template. A damaged or
// foreign one (or a folder in its place) is kept under a backup name and a fresh template
// copy takes its place; notices then receives what the user is told. Whether the file there
// now is the one that was there.
bool makeSound(TemplateKind kind, const QString& path, const QString& what, QStringList& notices) {
    finishLeftReplacement(path, what, notices);
    const std::optional<DatabaseVerdict> verdict = judgeIfPresent(kind, path, what);
    if (!verdict) copyTemplate(kind, path);
    if (verdict && verdict->kind == DatabaseVerdict::Damaged)
        notices << replaceWith(
            path, what, [kind, &path](const QString& fresh) { copyTemplate(kind, fresh, path); },
            QStringLiteral("空白数据库"));
    return verdict && verdict->kind == DatabaseVerdict::Sound;
}

// One database of the set, made sound and opened. *asItWas (if given) tells whether the file
// opened is the one that was there.
DbPtr openOrReplace(TemplateKind kind, const QString& path, const QString& what,
                    QStringList& notices, bool* asItWas = nullptr) {
    const bool sound = makeSound(kind, path, what, notices);
    if (asItWas) *asItWas = sound;
    return Database::open(path);
}

void createTemplateTable(Database& db, const QString& name) {
    const TableDef* def = findTableDef(TemplateKind::History, name);
    db.run(createTableSql(*def));
    for (const QString& row : def->seedRows) db.run(row);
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

// The last Ylqs row is the current omission state; a missing or empty field, or a column the table
// lacks, keeps its count.
void readOmission(Database& db) {
    std::optional<OmissionCounts> last;
    try {
        last = lastOmissionCounts(db);
    } catch (const DbError&) {
        return;
    }
    if (!last) return;
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            if (const std::optional<int> count = (*last)[p][d];
                count && *count >= std::numeric_limits<int16_t>::min() &&
                *count <= std::numeric_limits<int16_t>::max())
                g.CurrentOmission[d][p] = static_cast<int16_t>(*count);
}

// The boxes an open shows, in the order things happened. The box that tells a rebuild is known by
// its place: the rebuild's notice, stored in the history, goes once that box was answered.
struct OpenNotices {
    QStringList boxes;
    std::optional<qsizetype> rebuildBox;

    // Adds the box of a rebuild; nothing where the rebuild has nothing to tell.
    void addRebuild(const QString& box) {
        if (box.isEmpty()) return;
        rebuildBox = boxes.size();
        boxes << box;
    }
    void insert(qsizetype at, const QString& box) {
        boxes.insert(at, box);
        if (rebuildBox && *rebuildBox >= at) ++*rebuildBox;
    }
};

// The history database found sound, opened with what an older file lacks. What a rebuild that
// made it was to tell, where that rebuild could not tell it; empty where nothing is left.
QString openHistory() {
    g.dbHistory = Database::open(g.UserDbPath);
    // The history text is put in place after each commit: the commit must be on the disk first.
    g.dbHistory->syncEveryCommit();
    repairHistory(*g.dbHistory);
    prepareDrawsChange(*g.dbHistory);
    return rebuildNotice(*g.dbHistory);
}

// The filter database, opened as any file of the set, with what an older file lacks.
void openFilterDatabase(QStringList& notices, bool* asItWas = nullptr) {
    g.dbFilnum = openOrReplace(TemplateKind::Filnum, filnumPath(), QStringLiteral("筛选数据库"),
                               notices, asItWas);
    upgradeSchema(*g.dbFilnum, TemplateKind::Filnum);
    prepareDrawsChange(*g.dbFilnum);
}

// A history that carries no change number yet (a template's, or a file of an older version)
// takes one above every surviving copy's, so that none of them outranks its draws. The filter
// copy is then copied afresh, as it is whenever its number is not the history's: a refused
// write in an earlier session (or an older version) may have left it behind. A history that
// cannot take its number ends the entry, as one that cannot take its upgrade does.
void bringFilterCopyInLine(bool filterSound, QStringList& notices) {
    qint64 historyNumber = drawsChangeNumber(*g.dbHistory);
    if (historyNumber == 0) {
        try {
            historyNumber =
                numberAboveSurvivingCopies(filterSound ? g.dbFilnum.get() : nullptr, g.CurrentUser);
            setDrawsChangeNumber(*g.dbHistory, historyNumber);
        } catch (const DbError& error) {
            throw DbError(QStringLiteral("历史数据库 %1 无法写入：%2")
                              .arg(shownPath(g.UserDbPath), error.message()));
        }
    }
    if (drawsChangeNumber(*g.dbFilnum) != historyNumber)
        followHistory(g.dbFilnum.get(), *g.dbHistory, &notices, CopyFollows::AtOpening);
}

// Told when a lost history database could not be rebuilt.
DbError lostNotRebuilt(const QString& reason) {
    return DbError(
        QStringLiteral("历史数据库 %1 不见了，未能重建：%2").arg(shownPath(g.UserDbPath), reason));
}

// Replaces a damaged or lost history database by one rebuilt from the newest copy of the draws
// that survives, filled beside it before anything moves: when it cannot be filled (a full
// disk), a damaged file stays where it was and the entry ends, telling why. The filter
// database, whose copy is one of those the rebuild looks at, is open already; its copy then
// follows the rebuilt history. What the user is told is stored in the rebuilt file, so that a
// start that finishes a rebuild ended half way still tells it.
void rebuildHistory(const HistoryRebuild& rebuild, bool lost, OpenNotices& notices) {
    const QString what = QStringLiteral("历史数据库");
    const QString shown = shownPath(g.UserDbPath);
    const QString backup = backupName(g.UserDbPath);
    const QString replaced =
        lost ? QStringLiteral("%1 %2 不见了，已重建。").arg(what, shown)
             : replacedText(what, g.UserDbPath, backup, QStringLiteral("重建的历史数据库"));
    const QString told = replaced + QLatin1Char('\n') + rebuiltSourceText(rebuild, g.CurrentUser);
    try {
        // Journal files left where a lost file was go aside, as with a damaged one.
        replaceDamaged(g.UserDbPath, backup, [&rebuild, &told](const QString& fresh) {
            copyTemplate(TemplateKind::History, fresh, g.UserDbPath);
            fillRebuiltHistory(fresh, rebuild, told);
        });
    } catch (const DbError& error) {
        if (!lost) throw keptAsItWas(what, g.UserDbPath, error.message());
        throw lostNotRebuilt(error.message());
    }
    QStringList rebuilt{openHistory()};
    rebuilt << settleRebuiltHistory(rebuild, g.CurrentUser, *g.dbHistory);
    followHistory(g.dbFilnum.get(), *g.dbHistory, &rebuilt);
    rebuilt.removeAll(QString());
    notices.addRebuild(rebuilt.join(QLatin1Char('\n')));
}

// The history database, and the filter database whose copy of the draws follows it. A damaged
// history is rebuilt from the copies of the draws that survive it; so is a missing one where
// they hold draws of the user's (it was lost), while a user with none (a new user, one created
// again after the program deleted the old one) starts from the template without a word.
void openHistoryAndFilter(OpenNotices& notices) {
    const QString what = QStringLiteral("历史数据库");
    QStringList swapFinished;
    finishLeftReplacement(g.UserDbPath, what, swapFinished);
    const std::optional<DatabaseVerdict> history =
        judgeIfPresent(TemplateKind::History, g.UserDbPath, what);
    if (history && history->kind == DatabaseVerdict::Sound) {
        // A rebuild whose swap this start finished tells what became of the draws: that says
        // all the swap's own words would.
        if (const QString rebuilt = openHistory(); !rebuilt.isEmpty())
            notices.addRebuild(rebuilt);
        else
            notices.boxes << swapFinished;
        openFilterDatabase(notices.boxes);
        return bringFilterCopyInLine(true, notices.boxes);
    }
    notices.boxes << swapFinished;
    bool filterSound = false;
    try {
        openFilterDatabase(notices.boxes, &filterSound);
    } catch (const Unjudged& error) {
        // The copies of the draws cannot all be looked at: the history is not rebuilt yet, and
        // what kept the filter database from being read (a full disk, say) is the one reason.
        if (!history) throw lostNotRebuilt(error.reason);
        throw keptAsItWas(what, g.UserDbPath, error.reason);
    }
    const HistoryRebuild rebuild =
        planHistoryRebuild(filterSound ? g.dbFilnum.get() : nullptr, g.CurrentUser);
    if (history || historyWasLost(rebuild)) return rebuildHistory(rebuild, !history, notices);
    copyTemplate(TemplateKind::History, g.UserDbPath);
    notices.addRebuild(openHistory());
    bringFilterCopyInLine(filterSound, notices.boxes);
}

void openUserDatabases(std::optional<int>* drawsLoaded, OpenNotices& notices) {
    // The name leads to files: it must name a folder inside the program folder.
    if (unusableUserFolder(g.CurrentUser, programDir()))
        throw DbError(QStringLiteral("用户名不能用作文件夹: ") + g.CurrentUser);
    if (!QDir().mkpath(userFolder()))
        throw DbError(QStringLiteral("无法建立用户文件夹 ") + shownPath(userFolder()));
    // What an earlier process kept of the draws without telling it, in the order things
    // happened: a rebuild it kept them for first, in the same box; any other earlier act before
    // what this start finds.
    const QString left = leftKeptNotices(g.CurrentUser).join(QLatin1Char('\n'));
    const qsizetype before = notices.boxes.size();
    const auto tellLeft = [&](bool opened) {
        if (left.isEmpty()) return;
        if (opened && notices.rebuildBox)
            notices.boxes[*notices.rebuildBox] += QLatin1Char('\n') + left;
        else
            notices.insert(before, left);
    };
    g.UserDbPath = historyPath();
    try {
        openHistoryAndFilter(notices);
    } catch (...) {
        tellLeft(false);
        throw;
    }
    tellLeft(true);
    readOmission(*g.dbHistory);
    g.dbSave = openOrReplace(TemplateKind::Numsave, numsavePath(), QStringLiteral("选号保存数据库"),
                             notices.boxes);
    upgradeSchema(*g.dbSave, TemplateKind::Numsave);
    // Never opened, but kept sound: it is part of the set a user was given.
    if (QFileInfo::exists(gailvPath()))
        makeSound(TemplateKind::Gailv, gailvPath(), QStringLiteral("概率数据库"), notices.boxes);
    if (g.ParamArraysLoaded) return;
    try {
        const int draws = LoadParamArrays();
        if (drawsLoaded) *drawsLoaded = draws;
    } catch (const DbError&) {
        throw Unusable{};
    }
}

// Shows each box in turn; whether the player answered each. The stored notices of kept files an
// answered box holds are forgotten.
std::vector<bool> showNotices(const QStringList& boxes) {
    std::vector<bool> answered;
    for (const QString& box : boxes) {
        // A box of files kept, where nothing went wrong, carries the program's name.
        answered.push_back(
            answeredNoticeBox(box, onlyKeptNotices(g.CurrentUser, box) ? QString() : kDatabaseError,
                              MsgIcon::Warning));
        if (answered.back()) forgetShownNotices(g.CurrentUser, box);
    }
    return answered;
}

// Every file kept aside is told, also when a later file ends the open. The rebuild's notice goes
// only once its own box was answered: an open that failed before the box was made leaves it for
// the next start to tell.
void tellOpenNotices(const OpenNotices& notices) {
    const std::vector<bool> answered = showNotices(notices.boxes);
    if (g.dbHistory && notices.rebuildBox && answered[size_t(*notices.rebuildBox)])
        forgetRebuildNotice(*g.dbHistory);
}

}  // namespace

void startUserDatabaseChecks() {
    if (unusableUserFolder(g.CurrentUser, programDir())) return;
    for (const auto& [path, kind] : {std::pair{historyPath(), TemplateKind::History},
                                     std::pair{filnumPath(), TemplateKind::Filnum},
                                     std::pair{numsavePath(), TemplateKind::Numsave},
                                     std::pair{gailvPath(), TemplateKind::Gailv}})
        if (QFileInfo(path).isFile())
            verdictsAhead()[path] =
                std::async(std::launch::async, judgeDatabase, path, kind, TablesWanted::OfItsKind);
}

InitOutcome InitializeUserDatabases(std::optional<int>* drawsLoaded) {
    // Verdicts reached ahead belong to this open alone, whatever it takes of them.
    struct ForgetVerdicts {
        ~ForgetVerdicts() { verdictsAhead().clear(); }
    } forget;
    OpenNotices notices;
    try {
        openUserDatabases(drawsLoaded, notices);
        tellOpenNotices(notices);
        return InitOutcome::Ready;
    } catch (const Unusable&) {
        tellOpenNotices(notices);
        ui().message(
            QStringLiteral("数据库读写错误,程序即将退出!请您删除该用户名,然后新建用户进入."),
            kDatabaseError, MsgIcon::Critical, MsgButtons::Ok);
    } catch (const DbError& error) {
        tellOpenNotices(notices);
        ui().message(QStringLiteral("用户数据库无法打开，程序即将退出!\n") + error.message(),
                     kDatabaseError, MsgIcon::Critical, MsgButtons::Ok);
    }
    return InitOutcome::EndProcess;
}
