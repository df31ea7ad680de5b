/*
 * Builds once per process a folder holding a complete prepared program: users, history databases
 * and texts, workbench tables, saved selections, a prize report and a download for the online
 * update. Callers enter through goldenFolder, which takes a ready folder from the environment or
 * else runs build. The steps of build share the global state g, the settings and the program
 * folder, so their order matters: folders are set first, users come before their databases, and
 * the history texts come before the download that copies one of them. A failed write ends the
 * process through qFatal, so tests do not start from a half-filled folder.
 */
#include "faults/golden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/users.h"
#include "common/state.h"
#include "history/history_lines.h"
#include "history/history_read.h"
#include "history/online_update.h"
#include "output/prize_report.h"
#include "selection/saved_selections.h"
#include "selection/selection_template.h"
#include "storage/addresses.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/program_folder_setup.h"
#include "storage/settings_store.h"
#include "support/history_fixture.h"
#include "support/http_test_server.h"
#include "workbench/combination_table.h"
#include "workbench/conditions/bound_statistics.h"
#include "workbench/conditions/page_rule.h"
#include "workbench/filters/super_filter_steps.h"
#include "workbench/group_template.h"
#include "workbench/templates/condition_sets.h"
#include "workbench/templates/template_steps.h"
#include "workbench/text_import.h"

namespace {

const QString kCombinationTextName = QStringLiteral("bets.txt");

// A history text named as the reads expect it beside its backup copy, so that a read's
// own copy leaves the folder as it was.
void placeHistoryText(const QString& path, const QStringList& lines) {
    // The parent folder may not exist yet. The result of mkpath is not looked at, since a missing
    // folder makes the write below fail.
    QDir().mkpath(QFileInfo(path).path());
    if (!writeGbkLines(path, lines) || !writeGbkLines(backupCopyPath(path, kGoldenUser), lines))
        qFatal("cannot write the history texts");
}

// Usernum is 2 for the two UsernameN sections below; a user added here needs a higher count, a
// section of its own and a folder filled at the end.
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
    // writeHistoryText takes no arguments: the user and the open database reach it through g. The
    // reset afterwards drops only the global's hold, and the local pointer keeps the database open
    // for topValues.
    g.dbHistory = history;
    if (!writeHistoryText()) qFatal("cannot write the user's history text");
    g.dbHistory.reset();
    // A condition list filled, as every opening of a workbench does: its scratch table is there.
    topValues(*history, 3, conditionPages().front().listColumn, 0);
}

// The workbench's tables: the 1000 combinations with the low sums taken out by the last
// filter, the group-number template holding the rest, a selection template of two steps, a
// filter template of three (invert all, history odd/even over 10 draws, invert last) and a
// named condition set.
void storeWorkbenchTables(Database& filnum) {
    // Each position gets all ten digits, which gives 10 x 10 x 10 = 1000 combinations.
    PickLists every;
    for (auto& digits : every)
        for (int d = 0; d <= 9; ++d) digits.push_back(d);
    buildCombinationTable(filnum, every, {});
    // The marks are copied before the next statement changes them, so preunslt keeps the state
    // before the last filter. In the other order it would hold the filter's own result.
    filnum.exec(QStringLiteral("UPDATE [zuhe] SET [preunslt] = [unslt]"));
    // Sums 0 to 5 are taken out, 1 + 3 + 6 + 10 + 15 + 21 = 56 combinations, which leaves 944. For
    // example 0 1 4 goes and 0 2 4 stays.
    filnum.exec(
        QStringLiteral("UPDATE [zuhe] SET [unslt] = -1, [Fliter] = '和值' WHERE "
                       "[fig1] + [fig2] + [fig3] < 6"));
    addToGroupTemplate(filnum, QStringLiteral("zuhe"));
    appendStep(filnum, 0, 2);
    appendStep(filnum, 2, 3);
    appendTemplateStep(filnum, 2);
    appendTemplateStep(filnum, StepHistoryOddEven);
    // Sets the 10 draws on the second step, so it has to run after that step is appended.
    filnum.exec(QStringLiteral("UPDATE [moban] SET [sknum] = 10 WHERE [idx] = 2"));
    appendTemplateStep(filnum, 1);
    ConditionSetValues set;
    set.listMode = false;
    set.parity.fill(false);
    saveConditionSet(filnum, QStringLiteral("条件一"), set);
    saveConditionSet(filnum, QStringLiteral("条件二"), set);
    replaceImportedCombinations(filnum, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
}

// A text of bets that the workbench imports over the earlier import.
void placeCombinationText(const QString& path) {
    QStringList lines;
    // Every seventh number from 0 to 994 gives 143 lines, padded to three digits and followed by
    // the remainder by 5: 7 becomes "007 2" and 994 becomes "994 4".
    for (int bet = 0; bet < 1000; bet += 7)
        lines << QStringLiteral("%1 %2").arg(bet, 3, 10, QChar('0')).arg(bet % 5);
    if (!writeGbkLines(path, lines)) qFatal("cannot write the combination text");
}

// Two saved selections and a prize-check report.
void storeSelectionsAndReports(Database& save) {
    // Positions count from 1, and so do the digits in each list, so the leading zeros only fill
    // slot 0. Position 1 has two digits, 3 and 7. Each count must match its list.
    g.PickedCount = {0, 2, 1, 1};
    g.PickedDigits[1] = {0, 3, 7};
    g.PickedDigits[2] = {0, 5};
    g.PickedDigits[3] = {0, 9};
    saveSelection(save, QStringLiteral("选号一"));
    saveSelection(save, QStringLiteral("选号二"));
    g.PickedCount = {};
    PrizeReport report;
    report.when = QDateTime(QDate(2024, 5, 1), QTime(20, 30, 0));
    report.issue = 2004100;
    report.draw = {3, 5, 9};
    // The first bet equals the draw and the second shares no digit with it in the same position,
    // so the report holds both a hit and a miss.
    report.bets = {{3, 5, 9}, {1, 2, 3}};
    if (!writePrizeReport(prizeReportFolder(kGoldenUser), report)) qFatal("cannot write a report");
}

// The download server of the online update, answering with a history of the user's draws but
// the first, which the update drops, and 100 more; the user has chosen that game before.
void serveDownload(const QString& root) {
    const QString path = QDir(root).filePath(QStringLiteral("download.mdb"));
    createTemplateDatabase(path, TemplateKind::History);
    {
        DbPtr history = Database::open(path);
        auto draws = readFixtureDraws(history4096(LOTTO3D_FIXTURES), kGoldenDraws + kAppendedDraws);
        draws.erase(draws.begin());
        storeFixtureDraws(*history, nullptr, draws);
        // Only the main database file is read and served below, so draws still in the write-ahead
        // log must be moved into it first.
        history->checkpoint();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the download");
    const QString game = updateGames()[1];
    goldenServer().routes[QStringLiteral("/download/lshm/") + game + QStringLiteral(".mdb")] = {
        200, file.readAll(), false};
    // The game's history text, downloaded over an earlier one of the user's draws.
    const QStringList all = *readGbkLines(history4096(LOTTO3D_FIXTURES));
    // Reads the text that build placed just before, with the appended draws in it. The copy
    // written to the download path stops at kGoldenDraws, so the served text is longer than the
    // one it replaces.
    QFile text(appendReadText());
    if (!text.open(QIODevice::ReadOnly) ||
        !writeGbkLines(downloadedTextPath(game), all.mid(0, kGoldenDraws)))
        qFatal("cannot place the history texts of the download");
    // Only the path of the address serves as the route's key; the host comes from the server
    // address stored in the settings below.
    goldenServer().routes[historyTextUrl(QUrl(), game).path()] = {200, text.readAll(), false};
    const bool stored =
        settings().setEntries(kProgramSettingsApp,
                              {{kAddressSection, addressKey(Address::DownloadServer),
                                goldenServer().base().toString()}}) &&
        settings().setEntries(
            QStringLiteral("FDL") + kGoldenUser,
            {{QStringLiteral("Initial"), QStringLiteral("SelectHst"), game},
             {QStringLiteral("Initial"), QStringLiteral("Selectint"), QStringLiteral("2")}});
    if (!stored) qFatal("cannot write the download settings");
}

QString build() {
    // Static, because the folder is deleted with this object: the returned path has to stay valid
    // until the process ends.
    static QTemporaryDir dir;
    if (!dir.isValid()) qFatal("no temporary folder");
    resetProgramState();
    setProgramFolders(dir.filePath(QStringLiteral("program")),
                      dir.filePath(QStringLiteral("settings")));
    prepareProgramFolder();
    storeUsers();
    storeGoldenHistory();
    {
        const QString folder = programPath(kGoldenUser);
        DbPtr filnum = Database::open(folder + QStringLiteral("/filnum.mdb"));
        storeWorkbenchTables(*filnum);
        DbPtr save = Database::open(folder + QStringLiteral("/numsave.mdb"));
        storeSelectionsAndReports(*save);
    }
    const QStringList all = *readGbkLines(history4096(LOTTO3D_FIXTURES));
    placeHistoryText(wholeReadText(), all.mid(0, kWholeReadDraws));
    placeHistoryText(appendReadText(), all.mid(0, kGoldenDraws + kAppendedDraws));
    serveDownload(dir.path());
    placeCombinationText(dir.filePath(kCombinationTextName));
    // The steps above leave values in g, such as the current user and the picked digits, which the
    // first test should not inherit.
    resetProgramState();
    return dir.path();
}

}  // namespace

// Created at the first call and shared by the whole process, so routes added by serveDownload are
// still there when a test asks for them.
TestServer& goldenServer() {
    static TestServer server;
    return server;
}

QString goldenFolder() {
    // The environment is looked at only on the first call, and a folder given there is used as it
    // is, without running build. Code called from build must not come back here, since re-entering
    // the initialisation of a static is undefined; build therefore joins the combination text's
    // name to its own folder.
    static const QString folder = qEnvironmentVariableIsSet(kGoldenFolderEnv)
                                      ? qEnvironmentVariable(kGoldenFolderEnv)
                                      : build();
    return folder;
}

QString combinationText() { return QDir(goldenFolder()).filePath(kCombinationTextName); }

// This path and the next follow the program folder set at the time of the call, not goldenFolder.
// That lets build use them while it is still filling the folder.
QString wholeReadText() {
    return programPath(k3dHistoryFolder + "/" + historyTextName(kGoldenUser));
}

QString appendReadText() {
    return programPath(QStringLiteral("追加/") + historyTextName(kGoldenUser));
}
