// Opening a user's database set when the main window is created, with its recoveries.
#include "app/user_databases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "app/users.h"
#include "common/state.h"
#include "history/draw_record.h"
#include "history/draw_store.h"
#include "history/history_lines.h"
#include "storage/damaged_database.h"
#include "storage/database.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"
#include "support/program_folder_fixture.h"

namespace {

using Draws = std::vector<std::pair<int32_t, DrawTriple>>;

// Stores draws as the batch append does, every omission count starting at `start`.
OmissionState appendDraws(Database& db, const Draws& draws, int start) {
    OmissionState state{};
    for (auto& digit : state)
        for (int p = 1; p <= 3; ++p) digit[p] = static_cast<int16_t>(start);
    DrawRowWriter writer(db);
    std::optional<DrawTriple> previous;
    int n = 0;
    for (const auto& [issue, digits] : draws) {
        const DrawParams params = DeriveDrawParams(digits, previous, state);
        state = AdvanceOmission(state, digits);
        writer.writeFig(++n, issue, digits, params);
        writer.writeYlqs(issue, state);
        previous = digits;
    }
    return state;
}

std::vector<QVariantList> rows(Database& db, const QString& sql) {
    std::vector<QVariantList> result;
    QSqlQuery query = db.exec(sql);
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.record().count(); ++c) row << query.value(c).toDouble();
        result.push_back(row);
    }
    return result;
}

class UserDatabases : public ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        g.CurrentUser = "甲";
        g.UserDbRelPath = "/甲/甲.mdb";
    }

    QString path(const QString& file) const { return QDir(programDir()).filePath("甲/" + file); }
    DbPtr open(const QString& file) const { return Database::open(path(file)); }
    void writeGarbage(const QString& file) const {
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(600, 'x'));
    }
    // Overwrites the first page of a table's tree, which opening the file and reading its
    // schema never touch: only the damage check finds it.
    void damageTable(const QString& file, const QString& table) const {
        int root = 0;
        int pageSize = 0;
        {
            DbPtr db = open(file);
            root = db->scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table}).toInt();
            pageSize = db->scalar("PRAGMA page_size").toInt();
            db->checkpoint();
        }
        QFile f(path(file));
        ASSERT_TRUE(root > 1 && f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
        f.write(QByteArray(pageSize, 'x'));
    }
    void startAgain() {
        resetProgramState();
        g.CurrentUser = "甲";
        g.UserDbRelPath = "/甲/甲.mdb";
        QDir(path("")).removeRecursively();
        ui.messages.clear();
    }
    // One backup beside a sound fresh file, and the user told which file it was and where.
    void expectReplaced(const QString& file, const QString& what) {
        const QStringList backups =
            QDir(path("")).entryList({file + ".*.bak"}, QDir::Files | QDir::Dirs);
        ASSERT_EQ(backups.size(), 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        // The history's notice goes on with the draws taken back from its text.
        const QString replacement = what == "历史数据库" ? "重建的历史数据库" : "空白数据库";
        EXPECT_TRUE(ui.messages[0].text.startsWith(
            QString("%1 %2 已损坏，已另存为同一文件夹中的 %3，并以%4替换。")
                .arg(what, QDir::toNativeSeparators(path(file)), backups[0], replacement)))
            << ui.messages[0].text.toStdString();
        EXPECT_TRUE(QFileInfo(path(file)).isFile());
        EXPECT_EQ(open(file)->scalar("PRAGMA quick_check").toString(), "ok");
    }
    // A user folder whose history holds draws stored from omission start 1.
    OmissionState filledUser(const Draws& draws) {
        fillUserFolder(programDir(), "甲");
        return appendDraws(*open("甲.mdb"), draws, 1);
    }

    const Draws draws{
        {2004001, {1, 2, 3}}, {2004002, {1, 5, 3}}, {0, {4, 2, 3}}, {2004004, {9, 9, 0}}};
};

TEST_F(UserDatabases, FirstEntryCreatesTheFolderFromTemplates) {
    for (auto& digit : g.CurrentOmission) digit.fill(7);
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    EXPECT_EQ(g.UserDbPath, programDir() + "/甲/甲.mdb");
    for (const char* file : {"甲.mdb", "filnum.mdb", "numsave.mdb"})
        EXPECT_TRUE(QFile::exists(path(file))) << file;
    ASSERT_TRUE(g.dbHistory && g.dbFilnum && g.dbSave);
    EXPECT_EQ(g.dbSave->path(), path("numsave.mdb"));
    EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), 0);
    EXPECT_EQ(g.CurrentOmission[5][2], 7);  // an empty Ylqs leaves the state alone
    EXPECT_TRUE(g.ParamArraysLoaded);
    EXPECT_TRUE(ui.messages.empty());
}

// The files are opened through a URI: characters that mean something there stay plain.
TEST_F(UserDatabases, NamesWithUriCharactersOpenTheirOwnFiles) {
    for (const QString name : {"用户#1?x=y", "50% [体彩]", "a b&c;d"}) {
        resetProgramState();
        g.CurrentUser = name;
        g.UserDbRelPath = "/" + name + "/" + name + ".mdb";
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready) << name.toStdString();
        const QDir folder(QDir(programDir()).filePath(name));
        EXPECT_EQ(folder.entryList({"*.mdb"}, QDir::Files).size(), 3) << name.toStdString();
        g.dbHistory->exec("CREATE TABLE mine(x)");
        EXPECT_TRUE(Database::open(folder.filePath(name + ".mdb"))->hasTable("mine"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UserDatabases, IntactSetReadsTheLastOmissionRowAndUpgradesOlderFiles) {
    const OmissionState last = filledUser(draws);
    {
        DbPtr filnum = open("filnum.mdb");
        filnum->exec("DROP TABLE Xhmb");
        filnum->setUserVersion(0);
    }
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready) << ui.lastMessage().toStdString();
    EXPECT_EQ(g.CurrentOmission, last);
    EXPECT_EQ(g.DrawDigits[4][1], 9);
    EXPECT_EQ(g.DrawDigits[3][0], 3);  // no issue number: fig0 holds the index
    EXPECT_EQ(g.Params.ParamSumnum[2], 9);
    EXPECT_TRUE(g.dbFilnum->hasTable("Xhmb"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UserDatabases, MissingHistoryFileIsRebuiltAndTheOtherDatabasesKept) {
    filledUser(draws);
    open("numsave.mdb")->exec("INSERT INTO SAVE(Name) VALUES('我的')");
    open("filnum.mdb")->exec("INSERT INTO canshu(Name) VALUES('条件')");
    ASSERT_TRUE(QFile::remove(path("甲.mdb")));
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), 0);
    EXPECT_EQ(g.dbSave->scalar("SELECT Name FROM SAVE").toString(), "我的");
    EXPECT_EQ(g.dbFilnum->scalar("SELECT Name FROM canshu").toString(), "条件");
}

TEST_F(UserDatabases, LostYlqsIsReplayedFromFigForEitherStartState) {
    for (int start : {0, 1}) {
        resetProgramState();
        g.CurrentUser = "甲";
        g.UserDbRelPath = "/甲/甲.mdb";
        QDir(path("")).removeRecursively();
        fillUserFolder(programDir(), "甲");
        std::vector<QVariantList> before;
        OmissionState last;
        {
            DbPtr history = open("甲.mdb");
            last = appendDraws(*history, draws, start);
            before = rows(*history, "SELECT * FROM Ylqs ORDER BY rowid");
            history->exec("DROP TABLE Ylqs");
        }
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready) << start;
        EXPECT_EQ(rows(*g.dbHistory, "SELECT * FROM Ylqs ORDER BY rowid"), before) << start;
        EXPECT_EQ(g.CurrentOmission, last) << start;
        EXPECT_EQ(g.dbHistory->scalar("SELECT qihao FROM Ylqs WHERE rowid = 3").toInt(), 0);
    }
}

TEST_F(UserDatabases, LostGailvIsRecomputedFromFig) {
    filledUser(draws);
    open("甲.mdb")->exec("DROP TABLE Gailv");
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    const auto gailv = rows(*g.dbHistory,
                            "SELECT Number1, Gailv1, Gailv2, Gailv3 FROM Gailv "
                            "ORDER BY rowid");
    ASSERT_EQ(gailv.size(), 10u);
    EXPECT_EQ(gailv[1], (QVariantList{1.0, 50.0, 0.0, 0.0}));
    EXPECT_EQ(gailv[3], (QVariantList{3.0, 0.0, 0.0, 75.0}));
    EXPECT_EQ(gailv[9], (QVariantList{9.0, 25.0, 25.0, 0.0}));
    EXPECT_TRUE(g.dbHistory->hasTable("Ylqs"));
}

TEST_F(UserDatabases, MissingNumsaveIsRestoredAndTheHistoryKept) {
    filledUser(draws);
    ASSERT_TRUE(QFile::remove(path("numsave.mdb")));
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    EXPECT_TRUE(g.dbSave->hasTable("SAVE"));
    EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), 4);
    EXPECT_TRUE(ui.messages.empty());
}

// A damaged or foreign database is the user's only copy of what it held: it is kept beside
// its fresh replacement, and the user enters with every other file as it was.
TEST_F(UserDatabases, DamagedOrForeignDatabaseIsKeptAsideAndReplaced) {
    const struct {
        const char* label;
        const char* file;
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"SAVE dropped", "numsave.mdb", "选号保存数据库",
         [this] { open("numsave.mdb")->exec("DROP TABLE SAVE"); }},
        {"numsave garbage", "numsave.mdb", "选号保存数据库",
         [this] { writeGarbage("numsave.mdb"); }},
        {"fig dropped", "甲.mdb", "历史数据库", [this] { open("甲.mdb")->exec("DROP TABLE fig"); }},
        {"history garbage", "甲.mdb", "历史数据库", [this] { writeGarbage("甲.mdb"); }},
        {"filnum garbage", "filnum.mdb", "筛选数据库", [this] { writeGarbage("filnum.mdb"); }},
        {"folder for numsave", "numsave.mdb", "选号保存数据库",
         [this] {
             QFile::remove(path("numsave.mdb"));
             QDir().mkpath(path("numsave.mdb/inner"));
         }},
        {"Gailv garbage", "Gailv.mdb", "概率数据库", [this] { writeGarbage("Gailv.mdb"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        startAgain();
        filledUser(draws);
        open("numsave.mdb")->exec("INSERT INTO SAVE(Name) VALUES('我的')");
        c.damage();
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
        expectReplaced(c.file, c.what);
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(),
                  file == "甲.mdb" ? 0 : 4);
        EXPECT_EQ(g.dbSave->scalar("SELECT count(*) FROM SAVE").toInt(),
                  file == "numsave.mdb" ? 0 : 1);
    }
}

// A damaged file goes aside with its rollback journal, and stays where it was with it when
// its replacement cannot be put in place; then nothing is left beside it and the program
// ends, telling why.
TEST_F(UserDatabases, DamagedDatabaseThatCannotBeReplacedStaysAsItWas) {
    const QString target = path("numsave.mdb");
    for (const QString& refused : {QString(), target + ".fresh", target}) {
        SCOPED_TRACE(refused.toStdString());
        startAgain();
        filledUser(draws);
        writeGarbage("numsave.mdb");
        QFile journal(target + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly) && journal.write("journal") == 7);
        journal.close();
        // The fresh copy's save, or the rename that puts it in place, is refused.
        setSaveFaultHook([&](const QString& p, SaveStep step) {
            return p == refused && step != SaveStep::Remove;
        });
        const InitOutcome outcome = InitializeUserDatabases();
        setSaveFaultHook(nullptr);
        if (refused.isEmpty()) {
            ASSERT_EQ(outcome, InitOutcome::Ready);
            const QStringList kept = QDir(path("")).entryList({"numsave.mdb.*"});
            ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
            EXPECT_TRUE(kept[1].endsWith(".bak-journal"));
            EXPECT_FALSE(QFileInfo::exists(target + "-journal"));
            continue;
        }
        EXPECT_EQ(outcome, InitOutcome::EndProcess);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(target)))
            << ui.messages[0].text.toStdString();
        EXPECT_TRUE(ui.messages[0].text.contains("文件保持原样"));
        EXPECT_FALSE(ui.messages[0].text.contains("删除"));
        EXPECT_EQ(ui.messages[0].title, "数据库错误");
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray(600, 'x'));
        EXPECT_EQ(QDir(path("")).entryList({"numsave.mdb*"}),
                  QStringList({"numsave.mdb", "numsave.mdb-journal"}));
    }
}

// A file SQLite cannot read for a reason other than damage stays exactly as it is, and the
// user is told the reason: here another program holds the history locked.
TEST_F(UserDatabases, ALockedHistoryIsNoDamage) {
    filledUser(draws);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path("甲.mdb")).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const InitOutcome outcome = InitializeUserDatabases();
    sqlite3_close(other);
    EXPECT_EQ(outcome, InitOutcome::EndProcess);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("正被另一个程序使用"))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(QDir(path("")).entryList({"*.bak"}).isEmpty());
    g.dbHistory.reset();
    ui.messages.clear();
    std::optional<int> loaded;
    ASSERT_EQ(InitializeUserDatabases(&loaded), InitOutcome::Ready);
    EXPECT_EQ(loaded, 4);
}

// A replaced history takes back the draws of the user's history text, which stays as it is;
// without a text the user is told to read the history again.
TEST_F(UserDatabases, AReplacedHistoryTakesBackTheDrawsOfItsText) {
    const QString text = userHistoryTextPath("甲");
    for (const bool withText : {true, false}) {
        SCOPED_TRACE(withText);
        startAgain();
        filledUser(draws);
        QFile::remove(text);
        if (withText) {
            ASSERT_TRUE(writeGbkLines(text, {"2004001 123", "2004002 153", "junk", "2004004 990"}));
        }
        writeGarbage("甲.mdb");
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
        expectReplaced("甲.mdb", "历史数据库");
        const QString told = ui.messages[0].text;
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(text))) << told.toStdString();
        EXPECT_EQ(g.DrawCount, withText ? 3 : 0);
        EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), withText ? 3 : 0);
        EXPECT_EQ(g.dbFilnum->scalar("SELECT count(*) FROM fig").toInt(), withText ? 3 : 0);
        EXPECT_TRUE(told.contains(withText ? "读回 3 期历史号码" : "重新读入"))
            << told.toStdString();
        if (withText) {
            EXPECT_EQ(g.DrawDigits[3][0], 2004004);
        }
        EXPECT_EQ(QFileInfo::exists(text), withText);
    }
}

// Damage inside a table is found by the damage check whether it ran ahead of the open or
// in it.
TEST_F(UserDatabases, ADamagedTableIsFoundWhetherOrNotCheckedAhead) {
    const struct {
        const char* file;
        const char* table;
        const char* what;
        bool ahead;
    } cases[] = {
        {"甲.mdb", "fig", "历史数据库", false},
        {"甲.mdb", "fig", "历史数据库", true},
        {"filnum.mdb", "zuhe", "筛选数据库", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.ahead ? " ahead" : ""));
        startAgain();
        filledUser(draws);
        damageTable(c.file, c.table);
        if (c.ahead) startUserDatabaseChecks();
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
        expectReplaced(c.file, c.what);
    }
}

// A check started ahead that an open ending early left untaken never stands in for a later
// open's check.
TEST_F(UserDatabases, AnOpenForgetsTheChecksStartedAheadOfIt) {
    filledUser(draws);
    // The open ends at the history: damaged, and the folder takes no change.
    open("甲.mdb")->exec("ALTER TABLE fig RENAME TO figKept");
    startUserDatabaseChecks();
    setSaveFaultHook([](const QString&, SaveStep step) { return step == SaveStep::Rename; });
    const InitOutcome first = InitializeUserDatabases();
    setSaveFaultHook(nullptr);
    ASSERT_EQ(first, InitOutcome::EndProcess);
    g.dbHistory.reset();
    open("甲.mdb")->exec("ALTER TABLE figKept RENAME TO fig");
    damageTable("filnum.mdb", "zuhe");
    ui.messages.clear();
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    expectReplaced("filnum.mdb", "筛选数据库");
}

TEST_F(UserDatabases, SecondRunAfterAReplacedHistoryReloadsEverything) {
    filledUser(draws);
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);

    // What the online update does: close, put another history in place, clear the flag.
    g.dbHistory.reset();
    g.dbSave.reset();
    ASSERT_TRUE(QFile::remove(path("甲.mdb")));
    copyTemplateIfMissing(programDir(), TemplateKind::History, path("甲.mdb"));
    const OmissionState last = appendDraws(*open("甲.mdb"), {{2005001, {7, 7, 7}}}, 0);
    g.ParamArraysLoaded = false;
    ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready);
    EXPECT_EQ(g.CurrentOmission, last);
    EXPECT_EQ(g.DrawDigits[1][0], 2005001);
    EXPECT_EQ(g.Params.ParamSumnum[1], 21);
}

// A name of 80 Chinese characters (240 bytes), which a new user may no longer take but an
// older one has, below a program folder deep enough that the history database's path passes
// the 512 bytes SQLite's own file layer takes: the user enters, keeps what was stored, and
// enters again without a word.
TEST_F(UserDatabases, AHistoryPathLongerThanSqliteTakesOpensAndKeepsItsData) {
    QString deep = programDir();
    while (deep.toUtf8().size() < 300) deep += "/" + QString(100, 'p');
    const QString name = QString(80, QChar(0x7532));
    ASSERT_TRUE(userNameProblem(name, deep));
    ASSERT_FALSE(unusableUserFolder(name, deep));
    setProgramFolders(deep, dir.filePath("conf"));
    ASSERT_TRUE(prepareProgramFolder().unwritten.isEmpty());
    for (int entry = 0; entry < 2; ++entry) {
        resetProgramState();
        g.CurrentUser = name;
        g.UserDbRelPath = "/" + name + "/" + name + ".mdb";
        ASSERT_EQ(InitializeUserDatabases(), InitOutcome::Ready) << ui.lastMessage().toStdString();
        ASSERT_GT(g.UserDbPath.toUtf8().size(), 700);
        if (entry == 0) appendDraws(*g.dbHistory, draws, 1);
        EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), 4);
        EXPECT_EQ(g.dbHistory->scalar("PRAGMA journal_mode").toString(), "wal");
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.lastMessage().toStdString();
    const QDir folder(QDir(deep).filePath(name));
    EXPECT_TRUE(folder.entryList({"*.bak"}).isEmpty());
}

TEST(BackupName, IsDatedAndNeverReusesAName) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.mdb");
    const QString first = backupName(file);
    EXPECT_TRUE(QRegularExpression(R"(a\.mdb\.\d{8}-\d{6}\.bak$)").match(first).hasMatch());
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = backupName(file);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.endsWith(".bak"));
}

}  // namespace
