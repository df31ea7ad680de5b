#include "storage/damaged_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "storage/database.h"
#include "storage/failure_reasons.h"
#include "storage/file_moves.h"
#include "storage/left_saves.h"
#include "storage/long_path_vfs.h"
#include "storage/plain_files.h"
#include "storage/scratch_folder.h"
#include "storage/shown_name.h"

QString backupName(const QString& path) {
    const QString stem = QFileInfo(path).absoluteFilePath() + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-%1.bak").arg(n);
    return candidate;
}

namespace {

// The judge's scratch folder beside a file: ".<file>.judging-" and six characters.
const QString kJudgingMark = QStringLiteral(".judging-");

// The system's error that keeps a read-only connection from the file, found by looking, for
// SQLite tells none or a wrong one (a WAL-mode file in a read-only folder fails to open with
// the errno of a log file it looked for; in a folder the user may not write it is "read-only"
// with none): the file missing or unreadable, or its folder refusing the log and
// shared-memory files such a file needs. 0 when the look finds nothing wrong.
int accessFailure(const QByteArray& file) {
    struct stat info {};
    if (::stat(file.constData(), &info) != 0) return errno;
    if (::faccessat(AT_FDCWD, file.constData(), R_OK, AT_EACCESS) != 0) return errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// Only a failure of the file's surroundings leaves it unjudged: a full disk, read-only, no
// permission, a lock, an I/O error, no memory. Anything else SQLite says concerns the file's
// content (not a database, corrupt, a header or schema it cannot read), and that is damage.
bool isSurroundingsFailure(int sqliteCode) {
    switch (sqliteCode & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
            return true;
        default:
            return false;
    }
}

// A connection of the judge's own; closed with the object.
class JudgeConnection {
  public:
    JudgeConnection(const QByteArray& file, int flags) : file_(file) {
        code_ = sqlite3_open_v2(file.constData(), &db_, flags, fileLayerFor(file));
        // Another program's lock is waited for a moment, then told.
        if (code_ == SQLITE_OK) sqlite3_busy_timeout(db_, 1000);
    }
    ~JudgeConnection() { sqlite3_close(db_); }
    JudgeConnection(const JudgeConnection&) = delete;
    JudgeConnection& operator=(const JudgeConnection&) = delete;

    bool failed() const { return code_ != SQLITE_OK; }
    // A journal or log left by a writer that ended half way must be played back or rolled
    // back before the file can be read, and a read-only connection may not do that.
    bool needsRecovery() const {
        return code_ == SQLITE_READONLY_ROLLBACK || code_ == SQLITE_READONLY_RECOVERY ||
               code_ == SQLITE_READONLY_CANTINIT || code_ == SQLITE_READONLY_CANTLOCK;
    }

    // The rows of a one-column query; nothing when it failed, its code then in verdict().
    std::optional<QStringList> column(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        QStringList rows;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
                rows << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE) return rows;
        code_ = sqlite3_extended_errcode(db_);
        return std::nullopt;
    }

    // What the failure says: damage, unless the file's surroundings kept SQLite from it.
    DatabaseVerdict verdict() const {
        if (!isSurroundingsFailure(code_)) return {DatabaseVerdict::Damaged, QString()};
        return {DatabaseVerdict::Unjudged, reason()};
    }

  private:
    QString reason() const {
        const int primary = code_ & 0xff;
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM)
            if (const int failure = accessFailure(file_)) return fileFailureReason(failure);
        // An I/O failure is told by the system's own reason (a full disk, say).
        const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
        if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && systemError != 0)
            return fileFailureReason(systemError);
        return databaseFailureReason(code_);
    }

    QByteArray file_;
    sqlite3* db_ = nullptr;
    int code_ = SQLITE_OK;
};

bool holdsTables(const QStringList& tables, TemplateKind kind, TablesWanted wanted) {
    if (wanted == TablesWanted::OfItsKind && kind == TemplateKind::History)
        return tables.contains(QStringLiteral("fig"), Qt::CaseInsensitive);
    int found = 0;
    for (const TableDef& table : templateTables(kind))
        found += tables.contains(table.name, Qt::CaseInsensitive) ? 1 : 0;
    return wanted == TablesWanted::EveryTable ? found == int(templateTables(kind).size())
                                              : found > 0;
}

struct Judged {
    DatabaseVerdict verdict;
    bool needsRecovery = false;
};

Judged judgeOn(const QByteArray& file, int flags, TemplateKind kind, TablesWanted wanted) {
    JudgeConnection db(file, flags);
    if (db.failed()) return {db.verdict(), db.needsRecovery()};
    const std::optional<QStringList> check = db.column("PRAGMA quick_check");
    if (!check) return {db.verdict(), db.needsRecovery()};
    if (*check != QStringList{QStringLiteral("ok")}) return {{DatabaseVerdict::Damaged, {}}};
    const std::optional<QStringList> tables =
        db.column("SELECT name FROM sqlite_master WHERE type='table'");
    if (!tables) return {db.verdict(), db.needsRecovery()};
    if (!holdsTables(*tables, kind, wanted)) return {{DatabaseVerdict::Damaged, {}}};
    return {{DatabaseVerdict::Sound, {}}};
}

// A read-only look at a WAL-mode file makes its log and shared-memory files when they are
// missing and, as it may not checkpoint, leaves them behind. What the look made is removed
// once its connection is closed; a log the file had belongs to it and stays, and so does a
// log someone wrote into meanwhile, with its shared memory.
class LookTraces {
  public:
    explicit LookTraces(const QString& path)
        : wal_(path + QStringLiteral("-wal")),
          shm_(path + QStringLiteral("-shm")),
          hadWal_(entryAt(wal_).has_value()),
          hadShm_(entryAt(shm_).has_value()) {}

    void remove() const {
        const std::optional<struct stat> wal = entryAt(wal_);
        const bool walMade = !hadWal_ && wal && S_ISREG(wal->st_mode);
        if (walMade && wal->st_size != 0) return;
        if (walMade) ::unlink(QFile::encodeName(wal_).constData());
        const std::optional<struct stat> shm = entryAt(shm_);
        if (!hadShm_ && shm && S_ISREG(shm->st_mode)) ::unlink(QFile::encodeName(shm_).constData());
    }

  private:
    QString wal_, shm_;
    bool hadWal_, hadShm_;
};

// The verdict on a copy of the file and its journals, where SQLite may play back or roll back
// what a writer left, as it would on the file itself. The copy lies in a hidden folder beside
// the file, not under TMPDIR: a full temporary folder must not stop the judgement of a file
// whose own disk has room. The folder goes with the judgement, or at the file's next one.
DatabaseVerdict judgeRecoveredCopy(const QString& path, TemplateKind kind, TablesWanted wanted) {
    const QFileInfo file(path);
    removeLeftScratch(file.absolutePath(), scratchNames(file.fileName(), kJudgingMark));
    errno = 0;
    QTemporaryDir scratch(scratchTemplate(file.absolutePath(), file.fileName(), kJudgingMark));
    // A short name: the paths within stay as short as the longest name kept beside the file.
    const QString copy = scratch.filePath(QStringLiteral("db"));
    bool copied = scratch.isValid() && QFile::copy(path, copy);
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal")})
        if (copied && QFileInfo::exists(path + suffix))
            copied = QFile::copy(path + suffix, copy + suffix);
    if (!copied) {
        // A folder that takes no copy says why by a look; a full disk by the copy's errno.
        const int copyError = errno != 0 ? errno : EIO;
        const int failure = accessFailure(QFile::encodeName(path));
        return {DatabaseVerdict::Unjudged, fileFailureReason(failure != 0 ? failure : copyError)};
    }
    return judgeOn(QFile::encodeName(copy), SQLITE_OPEN_READWRITE, kind, wanted).verdict;
}

// Renames, each durable once made, that are undone, last first, unless the whole step
// succeeded.
class RenameSteps {
  public:
    ~RenameSteps() {
        if (kept_) return;
        // Undone durably too: a power cut must not bring back a half-done step.
        for (auto it = done_.rbegin(); it != done_.rend(); ++it)
            (void)moveFileFailure(it->second, it->first);
    }
    // Throws DbError naming `what` when the rename fails.
    void rename(const QString& from, const QString& to, const QString& what) {
        const QString failure = moveStepFailure(from, to);
        if (!failure.isEmpty())
            throw DbError(QStringLiteral("%1 %2：%3").arg(what, shownPath(from), failure));
        done_.emplace_back(from, to);
    }
    void keep() { kept_ = true; }

  private:
    std::vector<std::pair<QString, QString>> done_;
    bool kept_ = false;
};

void moveJournals(RenameSteps& steps, const QString& path, const QString& backup) {
    for (const QString& suffix : kDatabaseSideFiles)
        if (QFileInfo::exists(path + suffix))
            steps.rename(path + suffix, backup + suffix, QStringLiteral("无法另存"));
}

void moveWithJournals(RenameSteps& steps, const QString& path, const QString& backup) {
    steps.rename(path, backup, QStringLiteral("无法另存"));
    moveJournals(steps, path, backup);
}

}  // namespace

DatabaseVerdict judgeDatabase(const QString& path, TemplateKind kind, TablesWanted wanted) {
    const QFileInfo file(path);
    // A folder in the file's place; an empty file, which an open would give a fresh header.
    if (file.isDir() || (file.isFile() && file.size() == 0)) return {DatabaseVerdict::Damaged, {}};
    const QString absolute = file.absoluteFilePath();
    const LookTraces traces(absolute);
    const Judged judged = judgeOn(QFile::encodeName(absolute), SQLITE_OPEN_READONLY, kind, wanted);
    traces.remove();
    if (judged.needsRecovery) return judgeRecoveredCopy(absolute, kind, wanted);
    return judged.verdict;
}

void replaceDamaged(const QString& path, const QString& backup,
                    const std::function<void(const QString& fresh)>& makeFresh) {
    const QString making = path + QStringLiteral(".making");
    const QString fresh = path + kFreshSuffix;
    // Left by a step that ended half way while the file it was to replace stayed in place (a
    // fresh file whole already is made again from what made it, which is still there), also
    // where it ended while the file was being saved under the making name.
    removeDatabaseFiles(making);
    removeDatabaseFiles(fresh);
    const QString makingName = QFileInfo(making).fileName();
    removeLeftSaves(QFileInfo(making).absolutePath(),
                    [&makingName](const QString& target) { return target == makingName; });
    try {
        makeFresh(making);
        RenameSteps steps;
        const QString placing = QStringLiteral("无法放置新的数据库");
        // From here on a file under the fresh name is whole: a start that finds it and no file
        // in its place finishes the step.
        steps.rename(making, fresh, placing);
        if (entryAt(path))
            moveWithJournals(steps, path, backup);
        else
            moveJournals(steps, path, backup);
        steps.rename(fresh, path, placing);
        steps.keep();
    } catch (const DbError&) {
        removeDatabaseFiles(making);
        removeDatabaseFiles(fresh);
        throw;
    }
}

namespace {

bool changedBefore(const struct stat& a, const struct stat& b) {
    if (a.st_ctim.tv_sec != b.st_ctim.tv_sec) return a.st_ctim.tv_sec < b.st_ctim.tv_sec;
    return a.st_ctim.tv_nsec < b.st_ctim.tv_nsec;
}

// Where the journal files left at path go when a replacement ended between moving the file
// aside and putting the fresh one in its place: to the backup that step moved the file (or
// its first journals) to, for a log apart from its file is lost to it. That backup is the one
// renamed since the fresh file took its name (a rename changes an entry's status time), as
// every earlier backup was renamed before the fresh file was made. A new backup name when
// there is none, or it holds such journals already.
QString backupOfLeftJournals(const QString& path, const struct stat& fresh) {
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QRegularExpression dated(
        QStringLiteral("^(%1\\.\\d{8}-\\d{6}(?:-\\d+)?\\.bak)(?:-wal|-shm|-journal)?$")
            .arg(QRegularExpression::escape(file.fileName())));
    QString backup;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = dated.match(name);
        const std::optional<struct stat> entry =
            match.hasMatch() ? entryAt(folder.filePath(name)) : std::nullopt;
        if (entry && !changedBefore(*entry, fresh)) backup = folder.filePath(match.captured(1));
    }
    if (backup.isEmpty()) return backupName(path);
    for (const QString& suffix : kDatabaseSideFiles)
        if (entryAt(path + suffix) && entryAt(backup + suffix)) return backupName(path);
    return backup;
}

}  // namespace

bool finishReplacement(const QString& path) {
    const QString fresh = path + kFreshSuffix;
    const std::optional<struct stat> made = entryAt(fresh);
    if (entryAt(path) || !made || !S_ISREG(made->st_mode)) return false;
    RenameSteps steps;
    // The journals of the file moved aside, were they left behind, would be played into it.
    moveJournals(steps, path, backupOfLeftJournals(path, *made));
    steps.rename(fresh, path, QStringLiteral("无法放置新的数据库"));
    steps.keep();
    return true;
}

void moveAside(const QString& path, const QString& backup) {
    RenameSteps steps;
    moveWithJournals(steps, path, backup);
    steps.keep();
}
