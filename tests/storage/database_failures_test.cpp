// What the user is told when a database cannot be read or written: the reason in Chinese, from
// real failures (another connection's lock, a read-only file, a full disk through the failing
// file system, a damaged file, a file or folder the user may not use), and never the
// statement or SQLite's English.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "storage/damaged_database.h"
#include "storage/database.h"
#include "storage/failure_reasons.h"
#include "storage/shown_name.h"
#include "support/hot_journal.h"
#include "support/privileges.h"
#include "support/read_only_path.h"
#include "support/write_faults.h"

namespace {

const QString kLocked = QStringLiteral("文件正被另一个程序使用，请关闭那个程序后再试。");
const QString kDiskFull = QStringLiteral("磁盘已满，请腾出磁盘空间后再试。");
const QString kReadOnly = QStringLiteral("文件或它所在的文件夹是只读的，无法写入。");
const QString kNoPermission = QStringLiteral("没有权限读写这个文件或它所在的文件夹。");
const QString kCannotOpen =
    QStringLiteral("无法打开文件：文件不存在、所在的文件夹无法进入或路径太长。");

class DatabaseFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        const DbPtr db = Database::create(path);
        db->exec("CREATE TABLE [zuhe]([idx] INTEGER, [canshu] INTEGER)");
        db->exec("INSERT INTO [zuhe] VALUES(1, 0)");
    }

    // What the user is told when one change of a row fails; empty when it did not fail.
    static QString toldWhenUpdating(Database& db) {
        try {
            Database::Transaction transaction(db);
            db.exec("UPDATE [zuhe] SET [canshu] = ([idx]) * ? + 1 WHERE [idx] = 1", {7});
            transaction.commit();
        } catch (const DbError& error) {
            EXPECT_FALSE(error.detail().isEmpty());  // SQLite's words stay for the developer
            return error.message();
        }
        return QString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("filnum.mdb");
};

TEST_F(DatabaseFailures, ALockHeldByAnotherConnection) {
    const DbPtr db = Database::open(path);
    db->exec("PRAGMA busy_timeout = 50");  // the program waits 5 s; the lock outlasts any wait
    const DbPtr other = Database::open(path);
    other->exec("BEGIN IMMEDIATE");
    EXPECT_EQ(toldWhenUpdating(*db), kLocked);
    other->exec("ROLLBACK");
    EXPECT_EQ(toldWhenUpdating(*db), QString());
}

TEST_F(DatabaseFailures, AReadOnlyFile) {
    const ReadOnlyPath readOnly(path);
    ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();
    const DbPtr db = Database::open(path);
    EXPECT_EQ(toldWhenUpdating(*db), kReadOnly);
}

TEST_F(DatabaseFailures, AFullDiskAtTheCommit) {
    write_faults::install();
    const DbPtr db = Database::open(path);
    write_faults::arm(1, write_faults::Kind::DiskFull);
    const QString told = toldWhenUpdating(*db);
    write_faults::disarm();
    EXPECT_EQ(told, kDiskFull);
}

TEST_F(DatabaseFailures, ADamagedFileNamesTheFile) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, '\x5a'));
    file.close();
    try {
        Database::open(path);
        FAIL() << "a damaged file opened";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), "无法打开数据库 " + shownPath(path) + "：数据库文件已损坏。");
    }
}

// A read-only disk and a missing permission are different reasons with different remedies.
TEST(FailureReasons, EachCodeIsToldAsItsOwnReason) {
    const struct {
        int systemError;
        QString told;
    } systemErrors[] = {{EROFS, kReadOnly},    {EACCES, kNoPermission}, {EPERM, kNoPermission},
                        {ENOENT, kCannotOpen}, {ENOSPC, kDiskFull},     {EBUSY, kLocked}};
    for (const auto& row : systemErrors)
        EXPECT_EQ(fileFailureReason(row.systemError).toStdString(), row.told.toStdString())
            << row.systemError;
    const struct {
        int sqliteCode;
        QString told;
    } sqliteCodes[] = {{SQLITE_READONLY, kReadOnly}, {SQLITE_READONLY_DBMOVED, kReadOnly},
                       {SQLITE_PERM, kNoPermission}, {SQLITE_CANTOPEN, kCannotOpen},
                       {SQLITE_FULL, kDiskFull},     {SQLITE_BUSY_SNAPSHOT, kLocked},
                       {SQLITE_PROTOCOL, kLocked},   {SQLITE_NOMEM, QStringLiteral("内存不足。")}};
    for (const auto& row : sqliteCodes)
        EXPECT_EQ(databaseFailureReason(row.sqliteCode).toStdString(), row.told.toStdString())
            << row.sqliteCode;
}

// File checks of this thread as another user, who is not the files' owner and has no root
// powers over them (setfsuid is per thread and drops those powers).
class AsAnotherUser {
  public:
    AsAnotherUser() {
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~AsAnotherUser() {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Why this process may not take it (a user namespace's root may not take an unmapped
    // user's); empty for real root.
    static QString unavailable() {
        return realRootUnavailable(QStringLiteral("taking another user's part"));
    }

  private:
    static constexpr uid_t kNobody = 65534;
};

struct UnreadableCase {
    const char* name;
    std::function<void(const QString& dir, const QString& file)> make;
    QString told;
};

// A file the judge cannot read is no damage: it is left as it is, and the reason is the
// true one (SQLite itself gives "cannot open" with a stray errno for several of them).
TEST(UnjudgedDatabase, TheReasonIsWhatKeepsTheFileFromBeingRead) {
    const auto permissions = [](const QString& path, QFile::Permissions permissions) {
        ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
    };
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                     QFile::WriteOther | QFile::ExeOther;
    const auto readAndEnter =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    const UnreadableCase cases[] = {
        {"file the user may not read",
         [&](const QString& dir, const QString& file) {
             permissions(dir, all);
             permissions(file, {});
         },
         kNoPermission},
        {"WAL-mode file in a folder the user may not write",
         [&](const QString& dir, const QString& file) {
             permissions(dir, readAndEnter);
             permissions(file, QFile::ReadOwner | QFile::ReadOther);
         },
         kNoPermission},
        {"file a writer left half way, in a folder the user may not write",
         [&](const QString& dir, const QString& file) {
             ASSERT_TRUE(placeHotJournal(file));
             permissions(dir, readAndEnter);
         },
         kNoPermission},
    };
    const QString unavailable = AsAnotherUser::unavailable();
    ASSERT_TRUE(unavailable.isEmpty()) << unavailable.toStdString();
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const QString path = dir.filePath("filnum.mdb");
        Database::create(path)->exec("CREATE TABLE [canshu]([Name] TEXT)");
        ASSERT_NO_FATAL_FAILURE(c.make(dir.path(), path));
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
        DatabaseVerdict verdict;
        {
            const AsAnotherUser other;
            verdict = judgeDatabase(path, TemplateKind::Filnum, TablesWanted::OfItsKind);
        }
        EXPECT_EQ(verdict.kind, DatabaseVerdict::Unjudged);
        EXPECT_EQ(verdict.reason.toStdString(), c.told.toStdString());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

}  // namespace
