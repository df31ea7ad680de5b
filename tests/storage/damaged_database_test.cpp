// The judge's read-only look at a database file leaves the file as it found it: what SQLite
// made beside it for the look goes, what the file had stays.
#include "storage/damaged_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "storage/database.h"

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void place(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each file of the folder with its bytes, "name=bytes" in name order.
QString filesIn(const QDir& dir) {
    QStringList files;
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files << name + "=" + QString::fromLatin1(bytesOf(dir.filePath(name)));
    return files.join(' ');
}

// A fresh file made whole beside data.mdb: it takes its name, as the replacement gives it.
void makeFresh(const QDir& d) {
    place(d.filePath("data.mdb.making"), "fresh");
    ASSERT_TRUE(QFile::rename(d.filePath("data.mdb.making"), d.filePath("data.mdb.fresh")));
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

// A replacement ended after the damaged file went aside and before all of its journals did:
// the next start puts the fresh file in place, and the journals left at the name join the
// backup their file went to, not a backup of their own where SQLite would never find them.
TEST(FinishReplacement, TheJournalsLeftAtTheNameJoinTheBackupTheirFileWentTo) {
    const QString backup = "data.mdb.20240102-030405.bak";
    const struct {
        const char* name;
        QStringList movedWithIt;  // the journals that went aside with the file
    } cases[] = {
        {"ended before its log went", {}},
        {"ended between its log and its shared memory", {"-wal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const QDir d(dir.path());
        place(d.filePath("data.mdb"), "damaged");
        place(d.filePath("data.mdb-wal"), "log");
        place(d.filePath("data.mdb-shm"), "index");
        makeFresh(d);
        ASSERT_TRUE(QFile::rename(d.filePath("data.mdb"), d.filePath(backup)));
        for (const QString& side : c.movedWithIt)
            ASSERT_TRUE(QFile::rename(d.filePath("data.mdb" + side), d.filePath(backup + side)));

        ASSERT_TRUE(finishReplacement(d.filePath("data.mdb")));
        EXPECT_EQ(filesIn(d).toStdString(), ("data.mdb=fresh " + backup + "=damaged " + backup +
                                             "-shm=index " + backup + "-wal=log")
                                                .toStdString());
    }
}

// The file was lost, and its log stayed at the name: the backup of a file replaced earlier
// takes no journal of another file; the log goes aside under a name of its own.
TEST(FinishReplacement, AnEarlierBackupTakesNoJournalOfAnotherFile) {
    const QTemporaryDir dir;
    const QDir d(dir.path());
    const QString earlier = "data.mdb.20200101-000000.bak";
    place(d.filePath(earlier), "damaged earlier");
    // The earlier backup was moved aside well before this replacement made its fresh file.
    QThread::msleep(50);
    makeFresh(d);
    place(d.filePath("data.mdb-wal"), "log");

    ASSERT_TRUE(finishReplacement(d.filePath("data.mdb")));
    EXPECT_EQ(bytesOf(d.filePath("data.mdb")), "fresh");
    EXPECT_FALSE(QFile::exists(d.filePath(earlier + "-wal")));
    const QStringList logs = d.entryList({"data.mdb.*.bak-wal"});
    ASSERT_EQ(logs.size(), 1) << filesIn(d).toStdString();
    EXPECT_EQ(bytesOf(d.filePath(logs[0])), "log");
}

}  // namespace
