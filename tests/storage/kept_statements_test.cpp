// Statements run through Database::run and Database::scalar stay prepared between runs: they
// must read the schema as it stands, leave nothing open that would stop the next statement, and
// still run once more statements were prepared than the connection keeps. A text holds one
// statement: SQLite would run the first of two and pass over the rest.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/database.h"

namespace {

class KeptStatements : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    const DbPtr db = Database::create(dir.filePath("kept.mdb"));
};

TEST_F(KeptStatements, FollowTheSchemaAndLeaveNothingOpen) {
    db->run("CREATE TABLE [t]([a] INTEGER)");
    db->run("INSERT INTO [t] VALUES(?)", {1});
    db->run("INSERT INTO [t] VALUES(?)", {2});
    EXPECT_EQ(db->scalar("SELECT [a] FROM [t] ORDER BY [a]").toInt(), 1);
    // The scalar read the first of two rows: a read left open would refuse the drop.
    db->run("DROP TABLE [t]");
    EXPECT_FALSE(db->scalar("SELECT count(*) FROM sqlite_master WHERE name = 't'").toInt());

    // The same texts over a table made again with other columns.
    db->run("CREATE TABLE [t]([b] TEXT, [a] INTEGER)");
    EXPECT_THROW(db->run("INSERT INTO [t] VALUES(?)", {3}), DbError) << "two columns now";
    db->run("INSERT INTO [t]([a]) VALUES(?)", {5});
    EXPECT_EQ(db->scalar("SELECT [a] FROM [t] ORDER BY [a]").toInt(), 5);
    // A statement that failed runs again with other values.
    db->run("CREATE TABLE [u]([a] INTEGER NOT NULL)");
    EXPECT_THROW(db->run("INSERT INTO [u] VALUES(?)", {QVariant()}), DbError);
    db->run("INSERT INTO [u] VALUES(?)", {7});
    EXPECT_EQ(db->scalar("SELECT sum([a]) FROM [u]").toInt(), 7);
    EXPECT_FALSE(db->scalar("SELECT [a] FROM [u] WHERE [a] = ?", {8}).isValid()) << "no row";
}

TEST_F(KeptStatements, MoreTextsThanAreKeptAllRun) {
    db->run("CREATE TABLE [t]([a] INTEGER)");
    Database::Transaction transaction(*db);
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 150; ++n) db->run(QStringLiteral("INSERT INTO [t] VALUES(%1)").arg(n));
    transaction.commit();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM [t]").toInt(), 300);
    EXPECT_EQ(db->scalar("SELECT sum([a]) FROM [t]").toInt(), 2 * 149 * 150 / 2);
}

TEST_F(KeptStatements, ATextOfTwoStatementsRunsNeitherHalf) {
    db->run("CREATE TABLE [t]([a] INTEGER);  -- the table of counts\n");
    db->run("INSERT INTO [t] VALUES(1);;");
    for (const QString& twice :
         {QStringLiteral("INSERT INTO [t] VALUES(2); DELETE FROM [t]"),
          QStringLiteral("INSERT INTO [t] VALUES(2); /* then */ DROP TABLE [t];"),
          QStringLiteral("INSERT INTO [t] VALUES(2); not a statement")}) {
        SCOPED_TRACE(twice.toStdString());
        EXPECT_THROW(db->run(twice), DbError);
        EXPECT_THROW(db->scalar(twice), DbError);
        EXPECT_THROW(db->prepare(twice), DbError);
    }
    EXPECT_EQ(db->scalar("SELECT group_concat([a]) FROM [t]").toString(), "1");
}

}  // namespace
