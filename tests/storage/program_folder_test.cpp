/*
 * Runs prepareProgramFolder over a program folder and a configuration folder inside a temporary
 * directory and checks what it leaves there. setProgramFolders comes first in each test, and paths
 * are then asked of programPath. Most checks need two starts: the first fills the folder, the test
 * changes or damages something, and the second must make again what is missing or broken and leave
 * the rest. Which templates were renewed, and where the old files went, is read from the report
 * the start returns.
 */
#include "storage/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "storage/addresses.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/program_folder_setup.h"
#include "storage/settings_store.h"

TEST(ProgramFolder, CreatesTemplatesFoldersAndShippedFilesOnlyWhenMissing) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    prepareProgramFolder();
    for (const char* name : {"Lishihaoma.mdb", "filnum.mdb", "numsave.mdb", "Gailv.mdb"})
        EXPECT_TRUE(QFile::exists(programPath(QString::fromUtf8(name)))) << name;
    EXPECT_TRUE(QDir(programPath(kDigitHistoryFolder)).exists());
    EXPECT_TRUE(QDir(programPath(k3dHistoryFolder)).exists());
    ASSERT_TRUE(QFile::exists(programPath(kTipsFile)));
    EXPECT_TRUE(QFile::exists(programPath(kHelpFile)));

    // A user's own tips file and a template in use survive the next start.
    ASSERT_TRUE(QFile::remove(programPath(kTipsFile)));
    ASSERT_TRUE(writeGbkLines(programPath(kTipsFile), {QStringLiteral("我的提示")}));
    // The extra table is a mark: it would be gone if the next start had made the template again. A
    // template that has its own tables and one more counts as intact.
    Database::open(programPath("filnum.mdb"))->exec("CREATE TABLE mine(x)");
    prepareProgramFolder();
    EXPECT_EQ(readGbkLines(programPath(kTipsFile)), QStringList{QStringLiteral("我的提示")});
    EXPECT_TRUE(Database::open(programPath("filnum.mdb"))->hasTable("mine"));
}

TEST(ProgramFolder, TheFirstStartWritesTheAddressPlaceholdersAndKeepsTheUsersOwn) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    // Set before the first start, so that the start finds one address given and the others absent.
    settings().set("NVRTK3D", "Addresses", "DownloadServer", "http://lotto.example:8080/files");
    prepareProgramFolder();

    // address() answers a blank entry with the placeholder, so it could not tell whether one was
    // written; the file is read instead.
    QSettings ini(dir.filePath("conf/NVRTK3D.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Addresses/DownloadServer").toString(), "http://lotto.example:8080/files");
    const QStringList keys = {"HomePage",      "ServiceSite",   "ContactMail",
                              "DownloadSite1", "DownloadSite2", "DownloadSite3"};
    for (const QString& key : keys) {
        const QUrl placeholder(ini.value("Addresses/" + key).toString());
        EXPECT_TRUE(placeholder.isValid()) << key.toStdString();
        // The top-level name .invalid is reserved and never resolves, so a placeholder can't lead
        // to a real server.
        EXPECT_TRUE(placeholder.toString().contains(".invalid")) << key.toStdString();
    }
    EXPECT_EQ(address(Address::DownloadServer), "http://lotto.example:8080/files");
    settings().set("NVRTK3D", "Addresses", "HomePage", " ");  // emptied: the placeholder again
    EXPECT_EQ(address(Address::HomePage), defaultAddress(Address::HomePage));
}

// A user built from a damaged template could never be entered: such a template is kept
// aside and made again at start, and an intact one is left alone.
TEST(ProgramFolder, DamagedTemplatesAreKeptAsideAndMadeAgain) {
    QTemporaryDir dir;
    setProgramFolders(dir.filePath("prog"), dir.filePath("conf"));
    prepareProgramFolder();
    const QByteArray garbage(3000, '\x5a');
    // The file closes as the lambda ends, so the bytes are on disk before the next start. A failed
    // ASSERT_TRUE leaves only the lambda, not the test.
    auto place = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    place(programPath("Gailv.mdb"), garbage);
    // SQLite opens a file of no bytes as a valid database without tables, so this damage shows
    // only when the tables are looked for.
    place(programPath("Lishihaoma.mdb"), {});
    // The third kind of damage is a sound database with none of the template's tables. The old
    // file goes first, so that its tables are not there beside the foreign one.
    ASSERT_TRUE(QFile::remove(programPath("filnum.mdb")));
    Database::create(programPath("filnum.mdb"))->exec("CREATE TABLE foreign_rows(x)");
    QFile numsave(programPath("numsave.mdb"));
    ASSERT_TRUE(numsave.open(QIODevice::ReadOnly));
    const QByteArray intact = numsave.readAll();

    const ProgramFolderReport report = prepareProgramFolder();
    // Gailv.mdb, Lishihaoma.mdb and filnum.mdb; the untouched numsave.mdb must not be among them.
    ASSERT_EQ(report.renewedTemplates.size(), 3);
    for (const auto& [path, backup] : report.renewedTemplates) {
        EXPECT_TRUE(QFile::exists(backup)) << backup.toStdString();
        EXPECT_TRUE(backup.startsWith(path + ".")) << backup.toStdString();
    }
    QFile kept(report.renewedTemplates.back().second);  // Gailv.mdb comes last
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(Database::open(programPath("Lishihaoma.mdb"))->hasTable("fig"));
    EXPECT_TRUE(Database::open(programPath("filnum.mdb"))->hasTable("zuhe"));
    EXPECT_TRUE(Database::open(programPath("Gailv.mdb"))->hasTable("Gailv"));
    EXPECT_TRUE(numsave.seek(0));
    EXPECT_EQ(numsave.readAll(), intact);
    // One more start finds nothing to renew, so the templates just made pass the check that the
    // damaged ones failed.
    EXPECT_TRUE(prepareProgramFolder().renewedTemplates.isEmpty());
}

// A home folder deep enough that the templates' paths pass the 512 bytes SQLite's own file
// layer takes: the first start makes them, and a damaged one is renewed there too.
TEST(ProgramFolder, TemplatesUnderALongPathAreMadeAndRenewed) {
    QTemporaryDir dir;
    // The character takes three bytes in UTF-8, so each round adds 181 bytes: from 40 the path
    // grows to 221, 402, 583 and 764. Sixty of them make a folder name of 180 bytes, within the
    // 255 that Linux file systems commonly allow for one name.
    QString deep = dir.filePath("home");
    while (deep.toUtf8().size() < 590) deep += "/" + QString(60, QChar(0x6587));
    setProgramFolders(deep + "/.local/share/lotto3d", dir.filePath("conf"));
    ASSERT_NO_THROW(prepareProgramFolder());
    ASSERT_GT(programPath("Gailv.mdb").toUtf8().size(), 600);
    EXPECT_TRUE(Database::open(programPath("Lishihaoma.mdb"))->hasTable("fig"));
    QFile gailv(programPath("Gailv.mdb"));
    ASSERT_TRUE(gailv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    gailv.write(QByteArray(3000, '\x5a'));
    // Closing writes out what QFile still buffers; the next start could otherwise meet the empty
    // file that Truncate left.
    gailv.close();
    const ProgramFolderReport report = prepareProgramFolder();
    // The other three templates lie just as deep and must be read as intact.
    ASSERT_EQ(report.renewedTemplates.size(), 1);
    EXPECT_TRUE(Database::open(programPath("Gailv.mdb"))->hasTable("Gailv"));
}
