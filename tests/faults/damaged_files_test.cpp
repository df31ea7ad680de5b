// Every database file the program keeps, damaged in each way a disk, a crash or another
// program damages files: the program starts, tells the user which file it found damaged and
// where it kept it, keeps the damaged file as a ".bak" byte for byte, leaves every other file
// as it was, and the user enters and works; a damaged history takes back the draws of the
// user's history text. The program folder's templates are what new users are made from, so
// there the user made after the start is the one who must enter and work.
// The same files on a real full disk at entry, sound or damaged: nothing is moved aside, the
// user is told the disk is full, and once the space is back the user enters.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <map>
#include <memory>

#include "app/main_window/frmmain.h"
#include "app/program_start.h"
#include "app/users.h"
#include "common/state.h"
#include "faults/golden.h"
#include "faults/writer_table.h"
#include "history/history_text.h"
#include "storage/database.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/history_fixture.h"
#include "support/hot_journal.h"
#include "support/read_only_path.h"
#include "support/scoped_env.h"
#include "support/scripted_ui.h"

namespace {

enum class Damage {
    ZeroLength,
    Truncated,
    RandomBytes,
    FolderInPlace,
    ForeignSchema,
    SchemaFormat
};

struct DamageCase {
    const char* file;  // relative to the program folder; "甲/…" is the user's folder
    Damage damage;
};

const char* damageName(Damage damage);

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.file << " " << damageName(c.damage);
}

const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::ZeroLength:
            return "ZeroLength";
        case Damage::Truncated:
            return "Truncated";
        case Damage::RandomBytes:
            return "RandomBytes";
        case Damage::FolderInPlace:
            return "FolderInPlace";
        case Damage::ForeignSchema:
            return "ForeignSchema";
        case Damage::SchemaFormat:
            return "SchemaFormat";
    }
    return "";
}

const QString kDamagedUser = QStringLiteral("甲");
const QString kNewUser = QStringLiteral("丙");
constexpr int kDraws = 30;

void place(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A database another program made: plain SQLite in its rollback-journal mode, which an open
// of ours for writing would switch to its own journal, rewriting the file's header.
void placeForeignDatabase(const QString& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('x')",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
}

bool isSideFile(const QString& path) { return path.endsWith("-wal") || path.endsWith("-shm"); }

// A database's log and shared-memory files (of a kept file too) anywhere under the folder.
QStringList sideFilesUnder(const QString& folder) {
    QStringList found;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        if (const QString path = it.next(); isSideFile(path)) found << path;
    return found;
}

// Every file of the folders with its bytes; a database's journal files come and go with its
// connections and are left out.
std::map<QString, QByteArray> filesUnder(const QStringList& folders) {
    std::map<QString, QByteArray> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isSideFile(path)) files[path] = fileBytes(path);
        }
    }
    return files;
}

class DamagedFiles : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), kDraws));
        ASSERT_TRUE(writeHistoryText());
        Database::open(user.folder() + "/numsave.mdb")
            ->exec("INSERT INTO [SAVE]([Name]) VALUES('我的选号')");
        Database::open(user.filnumPath())->exec("INSERT INTO [canshu]([Name]) VALUES('条件一')");
        resetProgramState();
    }
    void TearDown() override {
        window.reset();
        resetProgramState();
    }

    QString target() const { return programPath(QString::fromUtf8(GetParam().file)); }

    // Damages the file and gives what now stands in its place (a folder: its marker's bytes).
    QByteArray damage() {
        const QString path = target();
        const QByteArray intact = fileBytes(path);
        switch (GetParam().damage) {
            case Damage::ZeroLength:
                place(path, {});
                break;
            case Damage::Truncated:
                place(path, intact.left(intact.size() / 2));
                break;
            case Damage::RandomBytes: {
                QByteArray noise(intact.size(), '\0');
                QRandomGenerator random(20261213);
                for (char& byte : noise) byte = char(random.bounded(256));
                place(path, noise);
                break;
            }
            case Damage::FolderInPlace:
                QFile::remove(path);
                QDir().mkpath(path);
                place(path + "/marker", "kept");
                return "kept";
            case Damage::ForeignSchema:
                QFile::remove(path);
                placeForeignDatabase(path);
                break;
            case Damage::SchemaFormat: {
                // One header field SQLite refuses to read on ("unsupported file format"); the
                // rest is sound, its WAL mode included.
                QByteArray changed = intact;
                changed.replace(44, 4, QByteArray("\0\0\0\7", 4));
                place(path, changed);
                break;
            }
        }
        return fileBytes(path);
    }

    // Enters the user as the start-up window's enter command does and creates the main window.
    void enter(const QString& name) {
        window.reset();
        resetProgramState();
        g.CurrentUser = name;
        g.UserDbRelPath = "/" + name + "/" + name + ".mdb";
        window = std::make_unique<Frmmain>();
        ASSERT_FALSE(window->mustEnd()) << ui.lastMessage().toStdString();
    }

    // One draw typed into the main window's digit boxes is stored.
    void enterOneDraw() {
        const int before = g.DrawCount;
        for (int box = 1; box <= 3; ++box) window->digitEntry(box)->setText(QString::number(box));
        EXPECT_EQ(g.DrawCount, before + 1);
        EXPECT_EQ(g.dbHistory->scalar("SELECT count(*) FROM fig").toInt(), before + 1);
    }

    ScriptedUi ui;
    TestUser user{kDamagedUser};
    std::unique_ptr<Frmmain> window;
};

TEST_P(DamagedFiles, TheUserIsToldTheFileIsKeptAndWorkGoesOn) {
    const QString path = target();
    const bool isTemplate = !QString::fromUtf8(GetParam().file).contains('/');
    // Every connection is closed, and with the last one SQLite removes its files beside each.
    ASSERT_EQ(sideFilesUnder(programDir()).join(' ').toStdString(), "");
    const QByteArray damaged = damage();
    std::map<QString, QByteArray> others = filesUnder({programDir(), settingsDir()});
    std::erase_if(others, [&](const auto& file) {
        // A history taken back from its text is copied to the filter database as well.
        return file.first.startsWith(path) ||
               (path == user.historyPath() && file.first == user.filnumPath());
    });

    ASSERT_TRUE(prepareProgramStart());
    ASSERT_NO_FATAL_FAILURE(enter(kDamagedUser));

    // Told once, naming the file and its copy.
    const QFileInfo file(path);
    const QStringList backups =
        file.dir().entryList({file.fileName() + ".*.bak"}, QDir::Files | QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(ui.messages[0].text.contains(backups[0]));
    if (path == user.historyPath()) {
        EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("读回 %1 期历史号码").arg(kDraws)))
            << ui.messages[0].text.toStdString();
    }
    const QString backup = file.dir().filePath(backups[0]);
    EXPECT_EQ(GetParam().damage == Damage::FolderInPlace ? fileBytes(backup + "/marker")
                                                         : fileBytes(backup),
              damaged);
    EXPECT_TRUE(QFileInfo(path).isFile());

    // Nothing else was touched.
    std::map<QString, QByteArray> now = filesUnder({programDir(), settingsDir()});
    std::erase_if(now, [&](const auto& f) { return !others.count(f.first); });
    for (const auto& [name, bytes] : others)
        EXPECT_TRUE(now.count(name) && now[name] == bytes) << name.toStdString();

    // The user works on with every draw: the entered one, or one made from the renewed
    // templates.
    EXPECT_EQ(g.DrawCount, kDraws);
    if (isTemplate) {
        UserList users = loadUsers(settings());
        ui.inputAnswers = {kNewUser, QString(), QString()};
        ASSERT_TRUE(createUser(ui, settings(), programDir(), users));
        ASSERT_NO_FATAL_FAILURE(enter(kNewUser));
    }
    enterOneDraw();
    EXPECT_EQ(ui.messages.size(), 1u) << ui.lastMessage().toStdString();

    // The read-only looks at every file, sound or damaged, left nothing beside them that the
    // files did not have: no log or shared memory of a template no writer opens, none kept
    // with the damaged file.
    window.reset();
    resetProgramState();
    EXPECT_EQ(sideFilesUnder(programDir()).join(' ').toStdString(), "");
}

std::vector<DamageCase> everyDamage() {
    std::vector<DamageCase> cases;
    for (const char* file : {"甲/甲.mdb", "甲/filnum.mdb", "甲/numsave.mdb", "甲/Gailv.mdb",
                             "Lishihaoma.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"})
        for (Damage damage : {Damage::ZeroLength, Damage::Truncated, Damage::RandomBytes,
                              Damage::FolderInPlace, Damage::ForeignSchema, Damage::SchemaFormat})
            cases.push_back({file, damage});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) {
    std::string file;
    for (const char c : std::string(info.param.file))
        if (std::isalnum(static_cast<unsigned char>(c))) file += c;
    const bool userFolder = std::string(info.param.file).find('/') != std::string::npos;
    return (userFolder ? "User" : "Template") + file + "_" + damageName(info.param.damage);
}

INSTANTIATE_TEST_SUITE_P(EveryDatabaseFile, DamagedFiles, ::testing::ValuesIn(everyDamage()),
                         caseName);

// The user's databases in the order the entry opens them.
const char* const kEntryOrder[] = {"甲.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"};

struct FullDiskCase {
    const char* file;  // in the prepared user's folder
    bool damaged;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.file << (c.damaged ? " damaged" : " sound");
}

// Backups anywhere under the folders.
QStringList backupsUnder(const QStringList& folders) {
    QStringList backups;
    for (const QString& folder : folders)
        for (QDirIterator it(folder, {"*.bak"}, QDir::AllEntries | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            backups << it.next();
    return backups;
}

// Enters the prepared user as the start-up window's enter command does.
std::unique_ptr<Frmmain> enterGoldenUser(WriterSession& session) {
    session.ui.messages.clear();
    resetProgramState();
    g.CurrentUser = kGoldenUser;
    g.UserDbRelPath = "/" + kGoldenUser + "/" + kGoldenUser + ".mdb";
    return std::make_unique<Frmmain>();
}

// Everything the user was told, one message a line.
std::string toldText(const ScriptedUi& ui) {
    QStringList texts;
    for (const auto& message : ui.messages) texts << message.text;
    return texts.join('\n').toStdString();
}

class FullDiskAtEntry : public ::testing::TestWithParam<FullDiskCase> {
  protected:
    std::unique_ptr<Frmmain> enter() { return enterGoldenUser(session); }

    SmallDisk disk{64 << 20};
    WriterSession session{disk.unavailable().isEmpty() ? disk.path() : QString()};
};

TEST_P(FullDiskAtEntry, NothingIsMovedAsideTheReasonIsToldAndEntryWorksWithRoom) {
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    ASSERT_TRUE(prepareProgramStart());
    const QString path = session.programPath(kGoldenUser + "/" + GetParam().file);
    QByteArray noise(int(QFileInfo(path).size()), '\0');
    QRandomGenerator random(20261213);
    for (char& byte : noise) byte = char(random.bounded(256));
    if (GetParam().damaged) {
        ASSERT_NO_FATAL_FAILURE(place(path, noise));
    }
    const QByteArray found = fileBytes(path);
    // The files the entry opens before this one are open already, their journals in place,
    // so that the space runs out at this one.
    std::vector<DbPtr> openBefore;
    for (const char* file : kEntryOrder) {
        if (qstrcmp(file, GetParam().file) == 0) break;
        openBefore.push_back(Database::open(session.programPath(kGoldenUser + "/" + file)));
        openBefore.back()->scalar("SELECT count(*) FROM sqlite_master");
    }
    ASSERT_TRUE(disk.fill()) << disk.freeBytes() << " bytes still free";

    std::unique_ptr<Frmmain> window = enter();
    EXPECT_TRUE(backupsUnder(session.folders()).isEmpty());
    if (!GetParam().damaged) {
        EXPECT_EQ(toldText(session.ui).find("已损坏"), std::string::npos) << toldText(session.ui);
    }
    EXPECT_EQ(fileBytes(path), found) << "the file changed on the full disk";
    if (window->mustEnd()) {
        const QString told = session.ui.messages.empty() ? QString() : session.ui.lastMessage();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("磁盘已满"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("删除"))) << told.toStdString();
        // One reason, the disk's: no other file of the user's is called unreadable.
        for (const char* other : kEntryOrder) {
            if (qstrcmp(other, GetParam().file) == 0) continue;
            EXPECT_FALSE(told.contains(
                QDir::toNativeSeparators(session.programPath(kGoldenUser + "/" + other))))
                << told.toStdString();
        }
    } else {
        EXPECT_FALSE(GetParam().damaged) << "a damaged file was used";
        EXPECT_EQ(g.DrawCount, kGoldenDraws);
    }
    window.reset();
    openBefore.clear();

    disk.makeRoom();
    window = enter();
    ASSERT_FALSE(window->mustEnd()) << session.ui.lastMessage().toStdString();
    EXPECT_EQ(g.DrawCount, kGoldenDraws);
    const QStringList backups = backupsUnder(session.folders());
    if (GetParam().damaged) {
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(fileBytes(backups[0]), noise);
        ASSERT_FALSE(session.ui.messages.empty());
        EXPECT_TRUE(session.ui.messages[0].text.contains(QFileInfo(backups[0]).fileName()));
    } else {
        EXPECT_TRUE(backups.isEmpty());
        EXPECT_TRUE(session.ui.messages.empty()) << toldText(session.ui);
    }
}

std::vector<FullDiskCase> everyUserFile() {
    std::vector<FullDiskCase> cases;
    for (const char* file : kEntryOrder)
        for (const bool damaged : {false, true}) cases.push_back({file, damaged});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryUserFile, FullDiskAtEntry, ::testing::ValuesIn(everyUserFile()),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) {
                             std::string file;
                             for (const char c : std::string(info.param.file))
                                 if (std::isalnum(static_cast<unsigned char>(c))) file += c;
                             return (file == "mdb" ? std::string("History") : file) +
                                    (info.param.damaged ? "_Damaged" : "_Sound");
                         });

// Names in the folder, hidden ones too.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A file that needs a writer's journal rolled back is judged on a copy beside it: TMPDIR on a
// full disk does not stop the entry, and the copy goes with the judgement.
TEST(RecoveryAtEntry, AHotJournalIsJudgedBesideTheFileNotInAFullTemporaryFolder) {
    WriterSession session;  // made before TMPDIR moves: in the temporary folder, with room
    SmallDisk temporary(1 << 20);
    ASSERT_TRUE(temporary.unavailable().isEmpty()) << temporary.unavailable().toStdString();
    ASSERT_TRUE(prepareProgramStart());
    const QString path = session.programPath(kGoldenUser + "/numsave.mdb");
    ASSERT_TRUE(placeHotJournal(path));
    const QString folder = QFileInfo(path).absolutePath();
    QStringList expected = entriesOf(folder);
    expected.removeOne("numsave.mdb-journal");  // rolled back by the entry's own connection
    // What a judgement the process ended in the middle of left goes at the file's next one.
    const QString left = folder + "/.numsave.mdb.judging-a1B2c3";
    ASSERT_TRUE(QDir().mkpath(left));
    ASSERT_NO_FATAL_FAILURE(place(left + "/db", "copy"));
    ASSERT_TRUE(temporary.fill());
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temporary.path()));

    std::unique_ptr<Frmmain> window = enterGoldenUser(session);
    EXPECT_FALSE(window->mustEnd()) << toldText(session.ui);
    EXPECT_TRUE(session.ui.messages.empty()) << toldText(session.ui);
    EXPECT_EQ(g.DrawCount, kGoldenDraws);
    window.reset();
    session.closeAll();
    EXPECT_EQ(entriesOf(folder).join(' ').toStdString(), expected.join(' ').toStdString());
}

// A user folder on a read-only disk is no damage, and the user is told it is read-only.
TEST(ReadOnlyAtEntry, AReadOnlyUserFolderIsToldAsReadOnly) {
    WriterSession session;
    ASSERT_TRUE(prepareProgramStart());
    const QString folder = session.programPath(kGoldenUser);
    const QStringList before = entriesOf(folder);
    std::unique_ptr<Frmmain> window;
    {
        const ReadOnlyPath readOnly(folder);
        ASSERT_TRUE(readOnly.unavailable().isEmpty()) << readOnly.unavailable().toStdString();
        window = enterGoldenUser(session);
        EXPECT_TRUE(window->mustEnd());
        const std::string told = toldText(session.ui);
        EXPECT_NE(told.find("文件或它所在的文件夹是只读的"), std::string::npos) << told;
        EXPECT_EQ(told.find("文件不存在"), std::string::npos) << told;
        EXPECT_EQ(told.find("已损坏"), std::string::npos) << told;
        window.reset();
        session.closeAll();
    }
    EXPECT_EQ(entriesOf(folder).join(' ').toStdString(), before.join(' ').toStdString());
}

}  // namespace
