#include "faults/golden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/users.h"
#include "common/program_folder.h"
#include "common/settings_store.h"
#include "common/state.h"
#include "common/text_file.h"
#include "history/history_read.h"
#include "history/history_text.h"
#include "support/history_fixture.h"

namespace {

// A history text named as the reads expect it beside its backup copy, so that a read's
// own copy leaves the folder as it was.
void placeHistoryText(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).path());
    if (!writeGbkLines(path, lines) || !writeGbkLines(backupCopyPath(path, kGoldenUser), lines))
        qFatal("cannot write the history texts");
}

void storeUsers() {
    const QString app = kUserSettingsApp;
    const bool stored = settings().setEntries(
        app, {{QStringLiteral("Option"), QStringLiteral("Usernum"), QStringLiteral("2")},
              {QStringLiteral("Option"), QStringLiteral("Ftopt"), QStringLiteral("1")},
              {QStringLiteral("Username1"), QStringLiteral("Name"), kGoldenUser},
              {QStringLiteral("Username1"), QStringLiteral("Password"), QString()},
              {QStringLiteral("Username2"), QStringLiteral("Name"), kOtherUser},
              {QStringLiteral("Username2"), QStringLiteral("Password"), QString()}});
    if (!stored) qFatal("cannot write the user list");
    fillUserFolder(programDir(), kGoldenUser);
    fillUserFolder(programDir(), kOtherUser);
}

void storeGoldenHistory() {
    g.CurrentUser = kGoldenUser;
    const QString folder = programPath(kGoldenUser);
    DbPtr history = Database::open(folder + QLatin1Char('/') + kGoldenUser + ".mdb");
    DbPtr filnum = Database::open(folder + QStringLiteral("/filnum.mdb"));
    storeFixtureDraws(*history, filnum.get(),
                      readFixtureDraws(history4096(LOTTO3D_FIXTURES), kGoldenDraws));
    if (!SaveHistoryText()) qFatal("cannot write the user's history text");
}

QString build() {
    static QTemporaryDir dir;
    if (!dir.isValid()) qFatal("no temporary folder");
    resetProgramState();
    setProgramFolders(dir.filePath(QStringLiteral("program")),
                      dir.filePath(QStringLiteral("settings")));
    prepareProgramFolder();
    storeUsers();
    storeGoldenHistory();
    const QStringList all = *readGbkLines(history4096(LOTTO3D_FIXTURES));
    placeHistoryText(wholeReadText(), all);
    placeHistoryText(appendReadText(), all.mid(0, kGoldenDraws + kAppendedDraws));
    resetProgramState();
    return dir.path();
}

}  // namespace

QString goldenFolder() {
    static const QString folder = build();
    return folder;
}

QString wholeReadText() {
    return programPath(k3dHistoryFolder + "/" + historyTextName(kGoldenUser));
}

QString appendReadText() {
    return programPath(QStringLiteral("追加/") + historyTextName(kGoldenUser));
}
