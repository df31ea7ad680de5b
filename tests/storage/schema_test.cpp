/*
 * Checks the databases that createTemplateDatabase makes, and how upgradeSchema brings an older
 * database up to the same definitions. templateTables and findTableDef supply those definitions:
 * the tests hold the files against them and also build partly outdated databases from them through
 * createTableSql. Names and some column counts are written out here as well, so that a change in
 * the definitions themselves shows. The schema version stored in the file decides whether an
 * upgrade does anything.
 */
#include "storage/schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/database.h"

namespace {

// What one template kind must be called and hold. The tables stand in the order templateTables
// gives them, because the test compares the whole list, order included.
struct KindCase {
    TemplateKind kind;
    QString fileName;
    QStringList tables;
};

// Built at the first call rather than at program start, so it doesn't depend on the order in which
// statics of other sources are set up.
const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {TemplateKind::History, "Lishihaoma.mdb", {"fig", "Ylqs", "Gailv", "Gailvtmp"}},
        {TemplateKind::Filnum,
         "filnum.mdb",
         {"fig", "zuhe", "zuheRead", "zuheMoban", "Xhmb", "canshu", "moban"}},
        {TemplateKind::Numsave, "numsave.mdb", {"SAVE"}},
        {TemplateKind::Gailv, "Gailv.mdb", {"Gailv"}},
    };
    return cases;
}

class SchemaTest : public ::testing::Test {
  protected:
    // Creating fails where the file exists, so a test can ask for each kind once; every test has a
    // fixture, and so a folder, of its own. The file is opened anew after it is made, so the tests
    // read what was stored.
    DbPtr makeTemplate(TemplateKind kind) {
        const QString path = dir.filePath(templateFileName(kind));
        createTemplateDatabase(path, kind);
        return Database::open(path);
    }

    QTemporaryDir dir;
};

TEST_F(SchemaTest, EveryTemplateHoldsItsTablesWithTheirColumns) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_EQ(templateFileName(c.kind), c.fileName);
        DbPtr db = makeTemplate(c.kind);
        EXPECT_EQ(db->userVersion(), kSchemaVersion);
        QStringList defined;
        for (const TableDef& table : templateTables(c.kind)) {
            defined << table.name;
            ASSERT_TRUE(db->hasTable(table.name)) << table.name.toStdString();
            // Both sides follow the definitions, so a column dropped from a definition would go
            // unseen here; the fixed counts after the loop catch that for four tables.
            EXPECT_EQ(db->columns(table.name).size(), qsizetype(table.columns.size()));
        }
        EXPECT_EQ(defined, c.tables);
    }
    // Column counts the record layouts fix: 8 draw columns plus 45 statistics, 91 set fields.
    EXPECT_EQ(findTableDef(TemplateKind::History, "fig")->columns.size(), 54u);
    EXPECT_EQ(findTableDef(TemplateKind::History, "Ylqs")->columns.size(), 31u);
    EXPECT_EQ(findTableDef(TemplateKind::Filnum, "canshu")->columns.size(), 91u);
    EXPECT_EQ(findTableDef(TemplateKind::Numsave, "SAVE")->columns.size(), 35u);
}

TEST_F(SchemaTest, CreatingOverAnExistingFileFails) {
    // Leaves numsave.mdb in the folder, so that the call below meets an existing file.
    makeTemplate(TemplateKind::Numsave);
    EXPECT_THROW(createTemplateDatabase(dir.filePath("numsave.mdb"), TemplateKind::Numsave),
                 DbError);
}

TEST_F(SchemaTest, DigitTablesHoldTenRowsOneDigitEach) {
    for (TemplateKind kind : {TemplateKind::History, TemplateKind::Gailv}) {
        DbPtr db = makeTemplate(kind);
        for (const QString& table : {QString("Gailv"), QString("Gailvtmp")}) {
            // The Gailv template has no Gailvtmp, so three of the four pairs are checked.
            if (!findTableDef(kind, table)) continue;
            SCOPED_TRACE(table.toStdString());
            // Without ORDER BY the row order is not promised. By rowid, row k must hold k in all
            // three number columns: the fifth row reads 4, 4, 4.
            QSqlQuery q = db->exec(QString("SELECT Number1, Number2, Number3, Gailv1 + Gailv2 + "
                                           "Gailv3 FROM [%1] ORDER BY rowid")
                                       .arg(table));
            int k = 0;
            for (; q.next(); ++k) {
                for (int col = 0; col < 3; ++col) EXPECT_EQ(q.value(col).toInt(), k);
                EXPECT_EQ(q.value(3).toDouble(), 0.0);
            }
            // The checks in the loop would pass over an empty table; the count makes sure that ten
            // rows were read.
            EXPECT_EQ(k, 10);
        }
    }
}

TEST_F(SchemaTest, YesNoFlagsDefaultToNoAndTextKeepsLeadingZeros) {
    DbPtr db = makeTemplate(TemplateKind::Filnum);
    // Names only some of the columns, so that the others show their defaults. Stored as a number,
    // 012 would come back as 12.
    db->exec("INSERT INTO [zuhe]([idx],[fig1],[fig2],[fig3],[NumstringArr]) VALUES(1,0,1,2,?)",
             {QString("012")});
    QSqlQuery q =
        db->exec("SELECT unslt, preunslt, tmpunslt, Gpslt, NumstringArr, Fliter FROM zuhe");
    ASSERT_TRUE(q.next());
    // Compared as a QVariant, not through toInt(), which would turn a NULL into 0 and hide a
    // missing default.
    for (int col = 0; col < 4; ++col) EXPECT_EQ(q.value(col), QVariant(0LL)) << col;
    EXPECT_EQ(q.value(4).toString(), "012");
    EXPECT_TRUE(q.value(5).isNull());

    // Condition-box texts are kept exactly as typed, and column names starting with a digit work.
    db->exec("INSERT INTO [canshu]([Name],[5v0_1],[w1]) VALUES(?,?,?)",
             {QString("a"), QString("007"), QString(" 1 2 ")});
    // In SQL one NULL part makes the whole joined text NULL, so the closing 00 also proves that
    // opt36 and 1j, which the insert left out, default to 0. The blanks around 1 2 must come back
    // too.
    EXPECT_EQ(db->scalar("SELECT [5v0_1] || '|' || [w1] || '|' || [opt36] || [1j] FROM canshu"),
              QVariant("007| 1 2 |00"));

    DbPtr history = makeTemplate(TemplateKind::History);
    history->exec("INSERT INTO [fig]([Idx],[fig0]) VALUES(1,2002001)");
    EXPECT_EQ(history
                  ->scalar("SELECT Sumjonum + Bitsml1 + Bitsml2 + Bitsml3 + Bitj1 + Bitj2 + "
                           "Bitj3 FROM fig")
                  .toInt(),
              0);
}

TEST_F(SchemaTest, FindTableDefIgnoresCase) {
    // An unknown name gives a null pointer, so this has to stop the test before the next line
    // reads through it.
    ASSERT_NE(findTableDef(TemplateKind::Numsave, "save"), nullptr);
    EXPECT_EQ(findTableDef(TemplateKind::Numsave, "save")->name, "SAVE");
    // The lookup stays within one kind: zuhe is a table of Filnum, not of Numsave.
    EXPECT_EQ(findTableDef(TemplateKind::Numsave, "zuhe"), nullptr);
}

// An older filter database: no moban, no Xhmb, and a zuhe with rows but without some columns.
DbPtr makeOldFilnum(const QString& path) {
    DbPtr db = Database::create(path);
    db->exec(
        "CREATE TABLE [zuhe]([idx] integer,[fig1] integer,[fig2] integer,[fig3] integer,"
        "[fliter] TEXT)");
    // A row from before the upgrade, to show that added columns get a value in rows already there.
    db->exec("INSERT INTO [zuhe]([idx],[fig1],[fig2],[fig3]) VALUES(1,3,4,5)");
    db->exec(
        "CREATE TABLE [fig]([idx] integer,[fig0] integer,[fig1] integer,[fig2] integer,"
        "[fig3] integer,[fig4] integer,[fig5] integer,[fig6] integer,[fig7] integer)");
    // Made from the present definitions, so the upgrade has nothing to add to these three.
    for (const char* t : {"zuheRead", "zuheMoban", "canshu"})
        db->exec(createTableSql(*findTableDef(TemplateKind::Filnum, t)));
    return db;
}

TEST_F(SchemaTest, UpgradeAddsMissingTablesAndColumnsOnce) {
    DbPtr db = makeOldFilnum(dir.filePath("filnum.mdb"));
    ASSERT_EQ(db->userVersion(), 0);

    // The skip list is matched without regard to case: XHMB holds back Xhmb. The result names
    // tables created, so zuhe, which only gains columns, is not in it.
    const QStringList created = upgradeSchema(*db, TemplateKind::Filnum, {"XHMB"});
    EXPECT_EQ(created, QStringList{"moban"});
    EXPECT_TRUE(db->hasTable("moban"));
    EXPECT_FALSE(db->hasTable("Xhmb"));  // skipped: its absence is for the caller
    // The version rises although Xhmb was skipped, so no later upgrade to this version will make
    // that table; the caller has to see to it.
    EXPECT_EQ(db->userVersion(), kSchemaVersion);

    // The old row gains the flag columns as No; the lower-case reason column is not doubled.
    EXPECT_EQ(db->columns("zuhe").size(),
              qsizetype(findTableDef(TemplateKind::Filnum, "zuhe")->columns.size()));
    // A sum with a NULL in it is NULL, so 0 proves that all four flags were filled in the old row.
    EXPECT_EQ(db->scalar("SELECT unslt + preunslt + tmpunslt + Gpslt FROM zuhe WHERE idx = 1"),
              QVariant(0LL));

    // Once current, nothing is touched any more.
    db->exec("DROP TABLE [moban]");
    // Called without a skip list while both moban and Xhmb are missing: the current version alone
    // ends the upgrade before it looks for tables.
    EXPECT_TRUE(upgradeSchema(*db, TemplateKind::Filnum).isEmpty());
    EXPECT_FALSE(db->hasTable("moban"));
}

TEST_F(SchemaTest, UpgradeCreatesMissingTablesWithTheirSeedRows) {
    DbPtr db = Database::create(dir.filePath("user.mdb"));
    // createTableSql makes the bare table without seed rows, so Gailv starts empty here, unlike in
    // a template.
    db->exec(createTableSql(*findTableDef(TemplateKind::History, "fig")));
    db->exec(createTableSql(*findTableDef(TemplateKind::History, "Ylqs")));
    db->exec(createTableSql(*findTableDef(TemplateKind::History, "Gailv")));

    EXPECT_EQ(upgradeSchema(*db, TemplateKind::History), QStringList{"Gailvtmp"});
    // Seed rows come only with a table the upgrade creates: Gailvtmp gets its ten, while Gailv,
    // there but empty, is not filled.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gailvtmp").toInt(), 10);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gailv").toInt(),
              0);  // existing tables keep their rows
}

}  // namespace
