// The program as it is built: started offscreen on a fresh home folder of a system without a
// Chinese locale, it speaks Chinese in Qt's own widgets, enters the first user and ends
// cleanly, its databases closed, when its main window is closed.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>

#include "program_home.h"

TEST(ProgramSmoke, AFreshHomeEntersTheFirstUserAndEndsWithStatusZero) {
    const ProgramHome home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    ASSERT_TRUE(ProgramHome::start(program, home.environment("offscreen", "1"),
                                   QProcess::ForwardedErrorChannel));
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end within a minute (a dialog waiting for an answer?)";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(home.databaseLogs().join(' ').toStdString(), "");
    // Qt's translation and the Chinese locale in force: a standard button, a folder's type
    // name, a size and a date.
    const QString said = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(said.contains("Qt: 取消 | 文件夹 | 50 字节 | 2026/12/13")) << said.toStdString();

    // A fresh settings store lists one user, "新用户1", whose set the entry created.
    QStringList created;
    QDirIterator it(home.programDir(), {"新用户1.mdb"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) created << it.next();
    EXPECT_EQ(created.size(), 1) << created.join(' ').toStdString();
}
