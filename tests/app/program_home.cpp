/*
 * Builds a throwaway home in a temporary folder, points a child process at it through HOME and the
 * XDG variables, and finds database logs left there. The constructor makes the folders that
 * environment() names, so isValid() is checked before a start. The home is deleted with the
 * object, which must therefore outlive the program.
 */
#include "program_home.h"

#include <QDirIterator>
#include <QFile>

// root_ is built from home_, so home_ must stay declared before it.
ProgramHome::ProgramHome() : root_(home_.path()) {
    valid_ = home_.isValid();
    for (const char* folder : {"data", "config", "cache", "runtime"})
        valid_ = valid_ && root_.mkpath(QString::fromLatin1(folder));
    // The XDG rules want the runtime folder open to its owner only (0700).
    valid_ =
        valid_ && QFile::setPermissions(root_.filePath("runtime"),
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString ProgramHome::programDir() const { return root_.filePath("data/lotto3d"); }

QString ProgramHome::settingsDir() const { return root_.filePath("config/lotto3d"); }

QProcessEnvironment ProgramHome::environment(const char* platform, const char* smokeStart) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("LOTTO3D_SMOKE_START", smokeStart);
    env.insert("HOME", root_.path());
    env.insert("XDG_DATA_HOME", root_.filePath("data"));
    env.insert("XDG_CONFIG_HOME", root_.filePath("config"));
    env.insert("XDG_CACHE_HOME", root_.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
    // A system without a Chinese locale: the program speaks Chinese all the same.
    env.insert("LANG", "C.UTF-8");
    // Each of these outranks LANG, so one inherited from the caller's shell would undo the line
    // above.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        env.remove(name);
    return env;
}

bool ProgramHome::start(QProcess& program, const QProcessEnvironment& env,
                        QProcess::ProcessChannelMode channels) {
    // Both settings take effect only at a start, so they come first.
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(channels);
    program.start(QStringLiteral(LOTTO3D_EXECUTABLE), {});
    return program.waitForStarted(10000);
}

QStringList ProgramHome::databaseLogs() const {
    QStringList logs;
    // A missing folder gives an empty list too.
    QDirIterator it(programDir(), {"*-wal"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) logs << it.next();
    return logs;
}
