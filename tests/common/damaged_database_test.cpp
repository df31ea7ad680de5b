// The judge's read-only look at a database file leaves the file as it found it: what SQLite
// made beside it for the look goes, what the file had stays.
#include "common/damaged_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/database.h"

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A writer ended with its last commits still in the log: the log holds them, and no
// shared memory is left. The look must neither lose the log nor leave a shared memory.
TEST(JudgeLook, TheLogAFileHadStaysAndHoldsItsCommits) {
    const QTemporaryDir writer, dir;
    const QString written = writer.filePath("filnum.mdb");
    const QString path = dir.filePath("filnum.mdb");
    {
        const DbPtr db = Database::create(written);
        db->exec("PRAGMA wal_autocheckpoint = 0");  // the commits stay in the log
        db->exec("CREATE TABLE [canshu]([Name] TEXT)");
        db->exec("INSERT INTO [canshu]([Name]) VALUES('条件一')");
        ASSERT_TRUE(QFile::copy(written, path));
        ASSERT_TRUE(QFile::copy(written + "-wal", path + "-wal"));
    }
    const QByteArray log = bytesOf(path + "-wal");
    ASSERT_GT(log.size(), 0);

    EXPECT_EQ(judgeDatabase(path, TemplateKind::Filnum, TablesWanted::OfItsKind).kind,
              DatabaseVerdict::Sound);
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "filnum.mdb filnum.mdb-wal");
    EXPECT_EQ(bytesOf(path + "-wal"), log);
    EXPECT_EQ(Database::open(path)->scalar("SELECT [Name] FROM [canshu]").toString(), "条件一");
}

}  // namespace
