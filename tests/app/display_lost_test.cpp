// The program as it is built, on an X server of its own that goes away under it, as when a
// desktop session dies or a remote display drops: Qt then ends the program with exit(1) from
// inside its event loop. The program ends without a signal and with every database closed,
// whether a user was entered or a box was up, and the box is shown again at the next start.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "common/product.h"
#include "history/keeping/kept_notices.h"
#include "program_home.h"
#include "storage/program_folder.h"

namespace {

// An Xvfb of the test's own, on a display number it picks itself (it writes the number on its
// output once it takes clients). Without GLX, which the program's windows do not use, it starts
// in half the time. It never resets when its last client leaves: the test's looks come and go
// as clients, and a server resetting meanwhile refused the program's connection now and then.
class OwnScreen {
  public:
    OwnScreen() {
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                       "-extension", "GLX", "-noreset"});
        const QDeadlineTimer deadline(10000);
        while (!server_.canReadLine() && server_.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            server_.waitForReadyRead(100);
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (!number.isEmpty()) display_ = QLatin1Char(':') + number;
    }
    ~OwnScreen() { goAway(); }
    OwnScreen(const OwnScreen&) = delete;
    OwnScreen& operator=(const OwnScreen&) = delete;

    const QString& display() const { return display_; }
    // Ends the server at once, as a crash of the session does: every client's connection cut.
    // Its lock file stays in /tmp, for the next server on that display to take over.
    void goAway() {
        server_.kill();
        server_.waitForFinished();
    }

  private:
    QProcess server_;
    QString display_;  // empty where the server did not start
};

// The type of the window titled with the product's name once it shows ("Normal" for the main
// window, "Dialog" for a box); empty where none showed before the program ended or a minute
// passed.
QString shownType(const OwnScreen& screen, QProcess& program) {
    static const QRegularExpression typeLine(QStringLiteral("Window type:\\s+(\\w+)"));
    const QDeadlineTimer deadline(60000);
    while (program.state() == QProcess::Running && !deadline.hasExpired()) {
        QProcess look;
        look.start(QStringLiteral("xwininfo"),
                   {"-display", screen.display(), "-name", kProductName, "-wm"});
        look.waitForFinished();
        const QRegularExpressionMatch type =
            typeLine.match(QString::fromUtf8(look.readAllStandardOutput()));
        if (type.hasMatch()) return type.captured(1);
        program.waitForFinished(20);
    }
    return QString();
}

// Starts the program in `home` on a screen of its own, entering the user; once a window of
// `type` shows, the screen goes away. The program must end by itself, without a signal, and
// leave no database open.
void loseTheDisplayAt(const ProgramHome& home, const std::string& type) {
    OwnScreen screen;
    ASSERT_FALSE(screen.display().isEmpty()) << "Xvfb did not start";
    QProcessEnvironment env = home.environment("xcb", "enter");
    env.insert("DISPLAY", screen.display());
    // A sanitizer's report ends a program of the sanitizer build with status 1, as Qt ends it
    // here: such a report ends it with another.
    for (const char* sanitizer : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        env.insert(sanitizer, env.value(sanitizer) + ":exitcode=86");
    QProcess program;
    ASSERT_TRUE(ProgramHome::start(program, env, QProcess::MergedChannels));
    const std::string shown = shownType(screen, program).toStdString();
    screen.goAway();
    program.waitForFinished(30000);
    const bool ended = program.state() == QProcess::NotRunning;
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    const std::string said = QString::fromUtf8(program.readAll()).toStdString();
    EXPECT_EQ(shown, type) << said;
    ASSERT_TRUE(ended) << "the program went on without its display: " << said;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(program.exitCode(), 1) << said;
    EXPECT_EQ(home.databaseLogs().join(' ').toStdString(), "");
}

TEST(DisplayLost, TheProgramEndsWithoutASignalAndTheBoxUpIsShownAgain) {
    const ProgramHome home;
    ASSERT_TRUE(home.isValid());
    {
        SCOPED_TRACE("a user entered, the main window up");
        loseTheDisplayAt(home, "Normal");
    }

    // A notice kept until the player answers its box, as a kept file's is: the user's entry
    // shows its box before the main window.
    const QString user = QStringLiteral("新用户1");
    setProgramFolders(home.programDir(), home.settingsDir());
    const QString kept = programPath(kDigitHistoryFolder + QStringLiteral("/新用户1 保留 1.TXT"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("2024001 123\r\n") > 0);
    file.close();
    const QString notice = QStringLiteral("有 1 期历史号码保存在 %1 中。").arg(kept);
    storeKeptNotice(user, kept, notice);
    for (const char* start : {"the box up", "the box shown again at the next start"}) {
        SCOPED_TRACE(start);
        loseTheDisplayAt(home, "Dialog");
    }
    EXPECT_EQ(leftKeptNotices(user).join('\n').toStdString(), notice.toStdString());
}

}  // namespace
