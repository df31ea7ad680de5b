#include "support/stored_state.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Prize-check reports are named after, and begin with, the date and time they were written:
// they are told apart by the rest of their lines, as one part for the folder. The print file
// ends with the time it was printed.
bool isReport(const QString& path) { return QFileInfo(path).dir().dirName() == "duijiang"; }
bool isPrintFile(const QString& path) { return QFileInfo(path).fileName() == "Print.txt"; }

// Copies of the draws kept aside are named after the time they were kept: told apart by their
// bytes, as one part for the folder.
QString keptPartKey(const QString& key) {
    static const QRegularExpression dated(QStringLiteral(" 保留 \\d{8}-\\d{6}(-\\d+)?\\.TXT$"));
    QString part = key;
    return part.replace(dated, QStringLiteral(" 保留 *.TXT"));
}

QByteArray withoutTimeLines(const QString& path, const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (isReport(path)) lines = lines.mid(2);
    if (isPrintFile(path) && lines.size() >= 2) lines.remove(lines.size() - 2);  // before the end
    return lines.join('\n');
}

// A file that names a file under the folders (the settings' record of a read's file) names it
// as the state's keys do, so that runs on folders of their own compare.
QByteArray withFolderNames(const QStringList& folders, QByteArray bytes) {
    for (const QString& folder : folders)
        bytes.replace(QFileInfo(folder).absoluteFilePath().toUtf8(),
                      QFileInfo(folder).fileName().toUtf8());
    return bytes;
}

bool isDatabase(const QString& path) { return path.endsWith(QLatin1String(".mdb")); }

// The copies a change let go on a sign that they were earlier states: the net under that sign,
// outside the state an action leaves before or after (its own tests look at it).
bool isReplacedCopy(const QString& path) {
    return QFileInfo(path).dir().dirName() == QStringLiteral("已替换");
}

bool isJournal(const QString& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (path.endsWith(QLatin1String(suffix))) return true;
    return false;
}

// Every file under the folders: its key and its path.
std::vector<std::pair<QString, QString>> filesUnder(const QStringList& folders) {
    std::vector<std::pair<QString, QString>> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (isJournal(path) || isReplacedCopy(path)) continue;
            files.emplace_back(QFileInfo(folder).fileName() + QLatin1Char('/') +
                                   QDir(folder).relativeFilePath(path),
                               path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class ReadConnection {
  public:
    explicit ReadConnection(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            error_ = sqlite3_errmsg(db_);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~ReadConnection() { sqlite3_close(db_); }
    const QString& error() const { return error_; }

    // Each row of the query as one digest of its values; the texts of column 0 in `firsts`.
    std::vector<QByteArray> rows(const QString& sql, QStringList* firsts = nullptr) {
        std::vector<QByteArray> result;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) !=
            SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return result;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QCryptographicHash digest(QCryptographicHash::Md5);
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const int type = sqlite3_column_type(statement, c);
                digest.addData(QByteArray::number(type) + ':');
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                digest.addData(QByteArray(bytes, sqlite3_column_bytes(statement, c)) + '|');
            }
            result.push_back(digest.result());
            if (firsts)
                *firsts << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
    QString error_;
};

// A database file's content as SQLite reads it: the bytes of the file and of its log or
// journal. Files of the same content read alike, wherever they are.
QByteArray contentOf(const QString& path) {
    QCryptographicHash digest(QCryptographicHash::Md5);
    for (const char* suffix : {"", "-wal", "-journal"}) {
        QFile file(path + QLatin1String(suffix));
        digest.addData(QByteArray(suffix) + ':');
        if (file.open(QIODevice::ReadOnly)) digest.addData(&file);
    }
    return digest.result();
}

// What was read of each content, for judging point after point of a table: most files there are
// the same copies of the same prepared files, read once rather than at every point. A read that
// failed (a lock of the program's, say) says nothing of the content and is not kept.
template <typename Value>
class ReadsByContent {
  public:
    template <typename Read, typename Failed>
    Value of(const QString& path, Read read, Failed failed) {
        const QByteArray content = contentOf(path);
        if (const auto found = values_.find(content); found != values_.end()) return found->second;
        Value value = read();
        if (failed(value)) return value;
        if (values_.size() >= kKept) values_.clear();
        return values_.emplace(content, std::move(value)).first->second;
    }

  private:
    static constexpr size_t kKept = 256;
    std::map<QByteArray, Value> values_;
};

// The parts of a database file by the name after the file's key ("|schema", "|<table>").
using DatabaseParts = std::map<QString, std::vector<QByteArray>>;

DatabaseParts readDatabase(const QString& path) {
    DatabaseParts parts;
    ReadConnection db(path);
    parts[QStringLiteral("|schema")] =
        db.rows(QStringLiteral("SELECT name, type, sql FROM sqlite_master WHERE name NOT LIKE "
                               "'sqlite_%' ORDER BY name"));
    for (const QByteArray& version : db.rows(QStringLiteral("PRAGMA user_version")))
        parts[QStringLiteral("|schema")].push_back(version);
    QStringList tables;
    db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite_%' ORDER BY name"),
            &tables);
    for (const QString& table : tables)
        parts[QLatin1Char('|') + table] =
            db.rows(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(table));
    if (!db.error().isEmpty()) parts[QStringLiteral("|error:") + db.error()] = {};
    return parts;
}

bool extends(const std::vector<QByteArray>& shorter, const std::vector<QByteArray>& longer) {
    return shorter.size() <= longer.size() &&
           std::equal(shorter.begin(), shorter.end(), longer.begin());
}

}  // namespace

StoredState readStoredState(const QStringList& folders) {
    StoredState state;
    for (const auto& [key, path] : filesUnder(folders)) {
        if (isDatabase(path)) {
            static ReadsByContent<DatabaseParts> databases;
            const DatabaseParts parts = databases.of(
                path, [&path] { return readDatabase(path); },
                [](const DatabaseParts& read) {
                    return std::ranges::any_of(read, [](const auto& part) {
                        return part.first.startsWith(QLatin1String("|error:"));
                    });
                });
            for (const auto& [name, rows] : parts) state.parts[key + name] = rows;
            continue;
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray digest = QCryptographicHash::hash(
            withoutTimeLines(path, withFolderNames(folders, file.readAll())),
            QCryptographicHash::Md5);
        if (const QString kept = keptPartKey(key); isReport(path) || kept != key) {
            std::vector<QByteArray>& dated =
                state.parts[isReport(path) ? QFileInfo(key).path() + "/*" : kept];
            dated.push_back(digest);
            std::sort(dated.begin(), dated.end());
        } else {
            state.parts[key] = {digest};
        }
    }
    return state;
}

QStringList differingParts(const StoredState& a, const StoredState& b) {
    QStringList names;
    for (const auto& [name, rows] : a.parts) {
        const auto other = b.parts.find(name);
        if (other == b.parts.end())
            names << name + QStringLiteral(" (only in the first)");
        else if (other->second != rows)
            names << name + QStringLiteral(" (%1 rows against %2)")
                                .arg(rows.size())
                                .arg(other->second.size());
    }
    for (const auto& [name, rows] : b.parts)
        if (!a.parts.count(name)) names << name + QStringLiteral(" (only in the second)");
    return names;
}

bool isPartialAppend(const StoredState& before, const StoredState& now, const StoredState& after,
                     const QStringList& derived) {
    for (const auto& [name, rows] : now.parts) {
        if (std::any_of(derived.begin(), derived.end(),
                        [&](const QString& part) { return name.contains(part); }))
            continue;
        const auto was = before.parts.find(name);
        const auto will = after.parts.find(name);
        if (was != before.parts.end() && was->second == rows) continue;
        if (will == after.parts.end() || !extends(rows, will->second)) return false;
        if (was != before.parts.end() && !extends(was->second, rows)) return false;
    }
    return now.parts.size() == after.parts.size() || now.parts.size() == before.parts.size();
}

QStringList integrityProblems(const QStringList& folders) {
    static ReadsByContent<QString> verdicts;
    QStringList problems;
    for (const auto& [key, path] : filesUnder(folders)) {
        if (!isDatabase(path)) continue;
        const QString problem = verdicts.of(
            path,
            [&path] {
                ReadConnection db(path);
                QStringList answers;
                db.rows(QStringLiteral("PRAGMA integrity_check"), &answers);
                return answers == QStringList{QStringLiteral("ok")} && db.error().isEmpty()
                           ? QString()
                           : answers.join(QLatin1Char(' ')) + db.error();
            },
            [](const QString& found) { return !found.isEmpty(); });
        if (!problem.isEmpty()) problems << key + QStringLiteral(": ") + problem;
    }
    return problems;
}
