// What the user is told when a database cannot be read or written: the reason in Chinese, from
// real failures (another connection's lock, a read-only file, a full disk through the failing
// file system, a damaged file), and never the statement or SQLite's English.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/database.h"
#include "support/read_only_path.h"
#include "support/write_faults.h"

namespace {

const QString kLocked = QStringLiteral("文件正被另一个程序使用，请关闭那个程序后再试。");
const QString kDiskFull = QStringLiteral("磁盘已满，请腾出磁盘空间后再试。");
const QString kReadOnly = QStringLiteral("文件或它所在的文件夹是只读的，无法写入。");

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
        EXPECT_EQ(error.message(), "无法打开数据库 " + path + "：数据库文件已损坏。");
    }
}

}  // namespace
