/*
 * Prepares a temporary program folder twice: the first run must create the databases, history
 * folders and text files, the second must leave changed ones alone.
 */
#include "common/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/database.h"
#include "common/text_file.h"

TEST(ProgramFolder, CreatesTemplatesFoldersAndShippedFilesOnlyWhenMissing) {
    QTemporaryDir dir;
    // Comes before the first prepareProgramFolder so that everything is created under the
    // temporary folder.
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
    // The extra table marks this copy: a fresh template put in its place would lack it, and
    // hasTable below would fail.
    Database::open(programPath("filnum.mdb"))->exec("CREATE TABLE mine(x)");
    prepareProgramFolder();
    EXPECT_EQ(readGbkLines(programPath(kTipsFile)), QStringList{QStringLiteral("我的提示")});
    EXPECT_TRUE(Database::open(programPath("filnum.mdb"))->hasTable("mine"));
}
