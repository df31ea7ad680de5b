#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/settings_store.h"
#include "support/scoped_env.h"
#include "support/whole_second_disk.h"

TEST(GbkText, RoundTripWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("张三 3D号码.TXT"));
    const QStringList lines = {QStringLiteral("2004001 444"), QStringLiteral("中文 行"), QString()};
    ASSERT_TRUE(writeGbkLines(path, lines));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, QByteArray("2004001 444\r\n\xD6\xD0\xCE\xC4 \xD0\xD0\r\n\r\n"));
    EXPECT_EQ(readGbkLines(path), lines);
}

// Line ends of any system, mixed as a text edited on several machines may have them; a lone CR
// (old editors) ends a line too, or a whole text of draws is one line no read takes.
TEST(GbkText, ReadsEveryLineEndAndReportsMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\n2\r\n3\r4\r");
    file.close();
    EXPECT_EQ(readGbkLines(path), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(readGbkLines(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
}

TEST(GbkText, FailedWriteLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/none.txt"));  // folder missing
    EXPECT_FALSE(writeGbkLines(path, {QStringLiteral("x")}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SettingsStore, SectionsKeysAndDefaults) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    EXPECT_EQ(store.get("NVRTK3D", "", "PRIZE", "980"), "980");
    store.set("NVRTK3D", "", "PRIZE", "1000");
    store.set("NVRTK3D", "User", "Usernum", "2");
    store.set("FDL张三", "setup", "dayin", "6");
    EXPECT_EQ(store.get("NVRTK3D", "", "PRIZE", "980"), "1000");
    EXPECT_EQ(store.get("NVRTK3D", "User", "Usernum"), "2");
    EXPECT_EQ(store.get("NVRTK3D", "User", "PRIZE", "none"), "none");  // sections stay apart
    EXPECT_EQ(store.get("FDL张三", "setup", "dayin"), "6");
    store.removeSection("NVRTK3D", "User");
    EXPECT_EQ(store.get("NVRTK3D", "User", "Usernum", "0"), "0");
    EXPECT_EQ(store.get("NVRTK3D", "", "PRIZE"), "1000");
}

TEST(Database, OpeningMissingFileFailsWithoutCreatingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("用户/none.mdb"));
    QDir().mkpath(dir.filePath(QStringLiteral("用户")));
    EXPECT_THROW(Database::open(path), DbError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Database, BoundParametersTransactionsAndSavepoints) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t #1?.mdb"));
    Database::create(path)->exec("CREATE TABLE t(name TEXT)");
    auto db = Database::open(path);
    db->exec("INSERT INTO t(name) VALUES(?)", {QStringLiteral("a\"'; DROP TABLE t;--")});
    {
        Database::Transaction outer(*db);
        db->exec("INSERT INTO t(name) VALUES('kept')");
        {
            Database::Transaction inner(*db);
            db->exec("INSERT INTO t(name) VALUES('undone')");
        }  // no commit: back to the savepoint
        outer.commit();
    }
    {
        Database::Transaction dropped(*db);
        db->exec("INSERT INTO t(name) VALUES('dropped')");
    }
    EXPECT_EQ(db->scalar("SELECT group_concat(name, '|') FROM t").toString(),
              QStringLiteral("a\"'; DROP TABLE t;--|kept"));
    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_THROW(db->exec("SELECT * FROM nowhere"), DbError);
}

// Prepared statements step SQLite themselves; what they store and read must be what the Qt
// driver stores and reads, and a failure must leave them usable.
TEST(Database, PreparedStatementsBindAndReadAsTheDriverDoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mdb"));
    Database::create(path)->exec("CREATE TABLE t(k INTEGER, v)");
    auto db = Database::open(path);
    const QVariantList values = {7,         qint64(1) << 40,        2.5,
                                 true,      QStringLiteral("中文"), QString(""),
                                 QString(), QByteArray("\0b", 2),   QVariant()};
    Statement insert = db->prepare("INSERT INTO t(k, v) VALUES(?, ?)");
    for (int k = 0; k < values.size(); ++k) insert.run({k, values[k]});
    EXPECT_THROW(insert.run({1}), DbError);  // one value for two places
    EXPECT_EQ(
        db->scalar("SELECT group_concat(typeof(v)) FROM (SELECT v FROM t ORDER BY k)").toString(),
        "integer,integer,real,integer,text,text,null,blob,null");

    QSqlQuery byDriver = db->exec("SELECT v FROM t ORDER BY k");
    Statement byStatement = db->prepare("SELECT v FROM t ORDER BY k");
    int rows = 0;
    while (byStatement.next()) {
        ASSERT_TRUE(byDriver.next());
        const QVariant expected = byDriver.value(0), got = byStatement.value(0);
        EXPECT_EQ(got.typeId(), expected.typeId()) << rows;
        EXPECT_EQ(got.isNull(), expected.isNull()) << rows;
        EXPECT_EQ(got, expected) << rows;
        ++rows;
    }
    EXPECT_EQ(rows, values.size());
    EXPECT_FALSE(byDriver.next());

    db->exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.k = 99 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    try {
        insert.run({99, 1});
        ADD_FAILURE() << "the trigger let the row in";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.detail().contains("disk full"));  // the user sees no SQLite words
    }
    insert.run({100, 1});
    EXPECT_EQ(db->scalar("SELECT count(*) FROM t").toInt(), values.size() + 1);
}

TEST(Database, NotADatabaseFailsToOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(Database::open(path), DbError);
}

// A change read back at once, though the file keeps its size and the next save comes
// within the file system clock's resolution (QSettings rereads a file only when its size or
// time changed). Saves in memory (/dev/shm, the scratch copies beside the file) are that quick.
TEST(SettingsStore, AChangeOfTheSameSizeIsReadBackAtOnce) {
    QTemporaryDir dir(QStringLiteral("/dev/shm/settings-XXXXXX"));
    ASSERT_TRUE(dir.isValid()) << "no /dev/shm: a folder in memory cannot be made there";
    SettingsStore store(dir.filePath(QStringLiteral("settings")));
    for (int i = 0; i < 20; ++i) {
        const QString value = QString::number(i % 10);
        ASSERT_TRUE(store.set("NVRTK3D", "Initial", "Selectint", value));
        EXPECT_EQ(store.get("NVRTK3D", "Initial", "Selectint"), value) << i;
    }
}

// A change that rolls back puts the settings file back: the next read sees it, also where the
// file put back has the size and time of the one it replaces; a file that was not there goes.
TEST(SettingsStore, AFilePutBackIsReadAfresh) {
    QTemporaryDir dir(QStringLiteral("/dev/shm/settings-XXXXXX"));
    ASSERT_TRUE(dir.isValid()) << "no /dev/shm: a folder in memory cannot be made there";
    SettingsStore store(dir.filePath(QStringLiteral("settings")));
    const SettingsSnapshot none(store, "user");
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(store.set("user", "HistoryText", "StagedChange", "1"));
        const SettingsSnapshot before(store, "user");
        ASSERT_TRUE(store.set("user", "HistoryText", "StagedChange", "2"));
        ASSERT_EQ(store.get("user", "HistoryText", "StagedChange"), "2");
        ASSERT_TRUE(before.restore());
        EXPECT_EQ(store.get("user", "HistoryText", "StagedChange"), "1") << i;
    }
    ASSERT_TRUE(none.restore());
    EXPECT_FALSE(QFile::exists(store.filePath("user")));
    EXPECT_EQ(store.get("user", "HistoryText", "StagedChange"), "");
}

// On a file system of whole-second times a change within the second leaves the settings file
// its size and times, so only its bytes tell what it holds: a value read back is the one last
// written, by a save, by a rolled-back change putting the file back, or by hand in place.
TEST(SettingsStore, AValueReadBackIsTheLastWrittenWithinTheSecond) {
    const auto rewriteInPlace = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll().replace("AAAA", "BBBB");
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct {
        const char* label;
        QString expected;
        std::function<void(SettingsStore&)> change;  // after k=AAAA was read back
    } cases[] = {
        {"saved again", "BBBB", [](SettingsStore& store) { store.set("user", "s", "k", "BBBB"); }},
        {"put back", "AAAA",
         [](SettingsStore& store) {
             const SettingsSnapshot before(store, "user");
             ASSERT_TRUE(store.set("user", "s", "k", "BBBB"));
             ASSERT_EQ(store.get("user", "s", "k"), "BBBB");
             ASSERT_TRUE(before.restore());
         }},
        {"rewritten by hand", "BBBB",
         [&](SettingsStore& store) { rewriteInPlace(store.filePath("user")); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("settings"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const WholeSecondDisk disk(folder, 8 << 20);
        ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
        SettingsStore store(folder);
        // Every write in one second: start as a second begins.
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        while (QDateTime::currentSecsSinceEpoch() == second) QTest::qSleep(1);
        ASSERT_TRUE(store.set("user", "s", "k", "AAAA"));
        const ChangeTime written = changeTime(store.filePath("user"));
        ASSERT_EQ(store.get("user", "s", "k"), "AAAA");
        test.change(store);
        // The file system hid the change from the file's times.
        ASSERT_EQ(written.nanoseconds, 0);
        ASSERT_EQ(changeTime(store.filePath("user")).seconds, written.seconds);
        EXPECT_EQ(store.get("user", "s", "k"), test.expected);
        EXPECT_TRUE(store.contains("user", "s", "k"));
        EXPECT_EQ(store.keys("user", "s"), QStringList{"k"});
    }
}

// INI files give some texts a meaning of their own: lists, "@" types, blanks, the General group.
TEST(SettingsStore, TextsComeBackExactly) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    const QStringList texts = {"1, 2, 3", "@Variant(x)", "  两端空格 ", "a=b;c", "\"q\"",
                               "",        "行1\n行2"};
    for (int i = 0; i < texts.size(); ++i)
        store.set("FDL张三", "120", QStringLiteral("k%1").arg(i), texts[i]);
    store.set("FDL张三", "General", "k0", "in a section");
    store.set("FDL张三", "", "k0", "top level");
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.get("FDL张三", "120", QStringLiteral("k%1").arg(i), "default"), texts[i])
            << i;
    EXPECT_EQ(store.get("FDL张三", "General", "k0"), "in a section");
    EXPECT_EQ(store.get("FDL张三", "", "k0"), "top level");
}

// What a save that never finished left is removed at the start; a link that only looks like
// it is removed as a link, and what it points to, outside the settings folder, is the user's.
TEST(SettingsStore, LeftScratchIsRemovedNeverThroughALink) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const QString outside = dir.filePath(QStringLiteral("用户的文件夹"));
    QDir().mkpath(outside);
    const QString usersFile = outside + QStringLiteral("/笔记.txt");
    QFile file(usersFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    file.close();
    const QDir folder(settings);
    const QString left = folder.filePath(QStringLiteral(".NVRTK3D.saving-a1B2c3"));
    ASSERT_TRUE(QDir().mkpath(left));
    QFile draft(left + QStringLiteral("/draft.ini"));
    ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
    draft.close();
    // Links in the settings folder and inside a left scratch folder, to the user's folder and file.
    ASSERT_TRUE(QFile::link(outside, folder.filePath(QStringLiteral(".FDL甲.saving-d4E5f6"))));
    ASSERT_TRUE(QFile::link(usersFile, left + QStringLiteral("/copy.ini")));
    ASSERT_TRUE(QFile::link(outside, left + QStringLiteral("/folder")));
    const SettingsStore store(settings);
    ASSERT_TRUE(store.set("NVRTK3D", "Initial", "Selectint", "3"));

    store.removeLeftScratch();

    const auto names = [](const QString& path) {
        return QDir(path)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(QLatin1Char('|'))
            .toStdString();
    };
    EXPECT_EQ(names(settings), "NVRTK3D.ini");
    EXPECT_EQ(names(outside), "笔记.txt");
    QFile kept(usersFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");
    EXPECT_EQ(store.get("NVRTK3D", "Initial", "Selectint"), "3");
}

// Saves make their scratch copies in the memory folder (XDG_RUNTIME_DIR here) and leave nothing
// there. What a save that never finished left there is removed at the start, and only the
// settings folder's own: the scratch of another settings folder, and a name only like it, stay.
TEST(SettingsStore, LeftScratchInMemoryIsTheSettingsFolders) {
    QTemporaryDir dir, memory;
    const QString settings = dir.filePath(QStringLiteral("settings"));
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QFile::encodeName(memory.path()));
    const auto nameOf = [](const QString& folder) {
        return QStringLiteral(".lotto3d-settings-") +
               QString::fromLatin1(
                   QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256)
                       .toHex()
                       .left(16));
    };
    const QString own = nameOf(settings) + QStringLiteral(".saving-a1B2c3");
    const QStringList others = {
        nameOf(dir.filePath(QStringLiteral("other"))) + QStringLiteral(".saving-a1B2c3"),
        nameOf(settings) + QStringLiteral(".saving-a1B2c3d")};
    for (const QString& name : QStringList{own} + others) {
        ASSERT_TRUE(QDir(memory.path()).mkpath(name));
        QFile draft(QDir(memory.path()).filePath(name + QStringLiteral("/draft.ini")));
        ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
    }
    const SettingsStore store(settings);
    const auto names = [&memory] {
        QStringList entries =
            QDir(memory.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    };
    QStringList left = QStringList{own} + others;
    left.sort();

    const bool saved = store.set("NVRTK3D", "Initial", "Selectint", "3");
    const QStringList afterSave = names();
    store.removeLeftScratch();
    const QStringList afterStart = names();

    EXPECT_TRUE(saved);
    EXPECT_EQ(afterSave, left);
    QStringList kept = others;
    kept.sort();
    EXPECT_EQ(afterStart, kept);
    EXPECT_EQ(store.get("NVRTK3D", "Initial", "Selectint"), "3");
}
