// The program as it is built: started offscreen on a fresh home folder of a system without a
// Chinese locale, it speaks Chinese in Qt's own widgets, enters the first user and ends
// cleanly when its main window is closed.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

TEST(ProgramSmoke, AFreshHomeEntersTheFirstUserAndEndsWithStatusZero) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir root(home.path());
    for (const char* folder : {"data", "config", "cache", "runtime"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    QFile::setPermissions(root.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", root.filePath("data"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("XDG_CACHE_HOME", root.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LOTTO3D_SMOKE_START", "1");
    // A system without a Chinese locale: the program speaks Chinese all the same.
    env.insert("LANG", "C.UTF-8");
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        env.remove(name);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(LOTTO3D_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end within a minute (a dialog waiting for an answer?)";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Qt's translation and the Chinese locale in force: a standard button, a folder's type
    // name, a size and a date.
    const QString said = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(said.contains("Qt: 取消 | 文件夹 | 50 字节 | 2026/12/13")) << said.toStdString();

    // A fresh settings store lists one user, "新用户1", whose set the entry created.
    QStringList created;
    QDirIterator it(root.filePath("data"), {"新用户1.mdb"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) created << it.next();
    EXPECT_EQ(created.size(), 1) << created.join(' ').toStdString();
}
