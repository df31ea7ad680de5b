// Every database file the program keeps, damaged in each way a disk, a crash or another
// program damages files: the program starts, tells the user which file it found damaged and
// where it kept it, keeps the damaged file as a ".bak", leaves every other file as it was,
// and the user enters and works. The program folder's templates are what new users are made
// from, so there the user made after the start is the one who must enter and work.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <map>
#include <memory>

#include "app/frmmain.h"
#include "app/program_start.h"
#include "app/users.h"
#include "common/database.h"
#include "common/program_folder.h"
#include "common/scripted_ui.h"
#include "common/settings_store.h"
#include "common/state.h"
#include "support/history_fixture.h"

namespace {

enum class Damage { ZeroLength, Truncated, RandomBytes, FolderInPlace, ForeignSchema };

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
    }
    return "";
}

const QString kUser = QStringLiteral("甲");
const QString kNewUser = QStringLiteral("丙");
constexpr int kDraws = 30;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void place(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file of the folders with its bytes; a database's journal files come and go with its
// connections and are left out.
std::map<QString, QByteArray> filesUnder(const QStringList& folders) {
    std::map<QString, QByteArray> files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith("-wal") && !path.endsWith("-shm")) files[path] = bytesOf(path);
        }
    }
    return files;
}

class DamagedFiles : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory(readFixtureDraws(history4096(LOTTO3D_FIXTURES), kDraws));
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
        const QByteArray intact = bytesOf(path);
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
                Database::create(path)->exec("CREATE TABLE [notes]([text] TEXT)");
                break;
        }
        return bytesOf(path);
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
    TestUser user{kUser};
    std::unique_ptr<Frmmain> window;
};

TEST_P(DamagedFiles, TheUserIsToldTheFileIsKeptAndWorkGoesOn) {
    const QString path = target();
    const bool isTemplate = !QString::fromUtf8(GetParam().file).contains('/');
    const QByteArray damaged = damage();
    std::map<QString, QByteArray> others = filesUnder({programDir(), settingsDir()});
    std::erase_if(others, [&](const auto& file) { return file.first.startsWith(path); });

    ASSERT_TRUE(prepareProgramStart());
    ASSERT_NO_FATAL_FAILURE(enter(kUser));

    // Told once, naming the file and its copy.
    const QFileInfo file(path);
    const QStringList backups =
        file.dir().entryList({file.fileName() + ".*.bak"}, QDir::Files | QDir::Dirs);
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(ui.messages[0].text.contains(backups[0]));
    const QString backup = file.dir().filePath(backups[0]);
    EXPECT_EQ(
        GetParam().damage == Damage::FolderInPlace ? bytesOf(backup + "/marker") : bytesOf(backup),
        damaged);
    EXPECT_TRUE(QFileInfo(path).isFile());

    // Nothing else was touched.
    std::map<QString, QByteArray> now = filesUnder({programDir(), settingsDir()});
    std::erase_if(now, [&](const auto& f) { return !others.count(f.first); });
    for (const auto& [name, bytes] : others)
        EXPECT_TRUE(now.count(name) && now[name] == bytes) << name.toStdString();

    // The user works on: the entered one, or one made from the renewed templates.
    EXPECT_EQ(g.DrawCount, path == user.historyPath() ? 0 : kDraws);
    if (isTemplate) {
        UserList users = loadUsers(settings());
        ui.inputAnswers = {kNewUser, QString(), QString()};
        ASSERT_TRUE(createUser(ui, settings(), programDir(), users));
        ASSERT_NO_FATAL_FAILURE(enter(kNewUser));
    }
    enterOneDraw();
    EXPECT_EQ(ui.messages.size(), 1u) << ui.lastMessage().toStdString();
}

std::vector<DamageCase> everyDamage() {
    std::vector<DamageCase> cases;
    for (const char* file : {"甲/甲.mdb", "甲/filnum.mdb", "甲/numsave.mdb", "甲/Gailv.mdb",
                             "Lishihaoma.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"})
        for (Damage damage : {Damage::ZeroLength, Damage::Truncated, Damage::RandomBytes,
                              Damage::FolderInPlace, Damage::ForeignSchema})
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

}  // namespace
