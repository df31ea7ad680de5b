// The prepared user every row starts from, the session that runs the program on a copy of
// it, and what the program holds in memory.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "app/main_window/frmmain_grid.h"
#include "app/main_window/wiring.h"
#include "app/users.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "faults/golden.h"
#include "faults/writer_table.h"
#include "history/draw_record.h"
#include "selection/frmnmfind.h"
#include "selection/frmxhfw.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "workbench/combination_model.h"
#include "workbench/combination_table.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/number_list.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_state.h"

// Gives each test row its own run of the program: the constructor copies the prepared folders to a
// temporary one, or takes folders left by an earlier run, then clears the process-wide state and
// points the program at them. The open functions create windows on those folders, and closeAll
// destroys them in dependency order and clears the state again. The memory functions turn globals,
// models and window contents into text lines, which the tests compare before a write, after it and
// after reopen. Program state is shared by the whole process, so one session must be closed before
// the next is made.
bool copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // QFile::copy refuses an existing target, so copying onto a folder that already holds one
        // of the files returns false, while mkpath accepts a directory that is already there.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

namespace {

// Program state that lives outside g: the workbench roles, the shared list of rows, pickers.
void forgetProgramState() {
    resetProgramState();
    resetWorkbenchRoleStates();
    closeNumberList();
    frmnmFind::unload();
    frmXhfw::unload();
}

}  // namespace

struct WriterSession::Folders {
    // Made only by a session that copies the prepared user; a run on folders an earlier run
    // left makes none, since a child ended with _exit could never remove it.
    std::optional<QTemporaryDir> made;
    QString root;
    // Stays set after closeAll, so it counts only while a workbench exists; openWindows checks
    // that first.
    std::optional<WorkbenchRole> role;  // of the workbench window opened
};

namespace {

void startRun(const QString& root) {
    // The static makes the wiring happen once per process, however many sessions the tests create.
    static const bool wired = [] {
        wireApplication();
        return true;
    }();
    (void)wired;
    setWorkAreaOverride(QRect(0, 0, 800, 592));
    // Whatever an earlier session of this process left must go before a window opens on the new
    // folders.
    forgetProgramState();
    setProgramFolders(QDir(root).filePath(QStringLiteral("program")),
                      QDir(root).filePath(QStringLiteral("settings")));
}

}  // namespace

WriterSession::WriterSession(const LeftIn& left) : folders_(std::make_unique<Folders>()) {
    // `made` stays empty here, so destroying the session leaves the folder in place.
    folders_->root = left.root;
    startRun(root());
}

WriterSession::WriterSession(const QString& under) : folders_(std::make_unique<Folders>()) {
    const QTemporaryDir& dir = folders_->made.emplace(
        under.isEmpty() ? QDir::tempPath() + QStringLiteral("/writer-XXXXXX")
                        : QDir(under).filePath(QStringLiteral("writer-XXXXXX")));
    if (!dir.isValid()) qFatal("cannot make the session's folder");
    folders_->root = dir.path();
    for (const QString& part : {QStringLiteral("program"), QStringLiteral("settings")})
        if (!copyTree(QDir(goldenFolder()).filePath(part), QDir(root()).filePath(part)))
            qFatal("cannot copy the prepared user");
    startRun(root());
}

WriterSession::~WriterSession() {
    // The windows must go here: folders_ is declared last and so destroyed first, which would
    // remove a temporary folder while windows were still open on it.
    closeAll();
    setWorkAreaOverride(std::nullopt);
}

QStringList WriterSession::folders() const { return {programDir(), settingsDir()}; }

QString WriterSession::root() const { return folders_->root; }

QString WriterSession::programPath(const QString& relative) const {
    return ::programPath(relative);
}

Frmpre& WriterSession::openStart() {
    start = std::make_unique<Frmpre>();
    return *start;
}

Frmmain& WriterSession::openMain() {
    // No start-up window is involved, so the user is entered by hand: for a user U the path
    // becomes /U/U.mdb.
    g.CurrentUser = kGoldenUser;
    g.UserDbRelPath = QLatin1Char('/') + kGoldenUser + QLatin1Char('/') + kGoldenUser + ".mdb";
    main = std::make_unique<Frmmain>();
    if (main->mustEnd()) qFatal("the prepared user cannot be opened");
    return *main;
}

GAgan& WriterSession::openWorkbench(WorkbenchRole role) {
    if (!main) openMain();
    workbench = loadWorkbench(role, main.get());
    if (!workbench) qFatal("the workbench cannot be opened");
    // Recorded only once the load has succeeded, for openWindows to report.
    folders_->role = role;
    return *workbench;
}

void WriterSession::closeAll() {
    other.reset();
    // The workbench was given a plain pointer to the main window, so it is unloaded and destroyed
    // while that window still exists.
    if (workbench) workbench->Form_Unload();
    workbench.reset();
    main.reset();
    start.reset();
    forgetProgramState();
}

WriterSession::OpenWindows WriterSession::openWindows() const {
    return {start != nullptr, main != nullptr, workbench ? folders_->role : std::nullopt};
}

void WriterSession::open(const OpenWindows& windows) {
    if (windows.start) openStart();
    if (windows.main) openMain();
    // The digits picked for a fresh table went with the closed main window, so the GAgan role
    // cannot be repeated; GAganMB opens the table already on disk.
    if (windows.role)
        openWorkbench(*windows.role == WorkbenchRole::GAgan ? WorkbenchRole::GAganMB
                                                            : *windows.role);
}

void WriterSession::reopen() {
    // Taken before closeAll, which leaves nothing to tell which windows were open.
    const OpenWindows windows = openWindows();
    closeAll();
    open(windows);
}

QStringList historyMemory(WriterSession& session) {
    QStringList lines{QStringLiteral("draws %1").arg(g.DrawCount)};
    // Draws are numbered from 1, so slot 0 is not reported.
    for (int n = 1; n <= g.DrawCount; ++n) {
        QStringList values;
        for (int32_t v : g.DrawDigits[n]) values << QString::number(v);
        // Without loaded parameters a line holds the digits alone, so two snapshots agree only if
        // both were taken in the same loading state.
        if (g.ParamArraysLoaded)
            for (const QVariant& v : drawFieldValues(paramsAt(g.Params, n))) values << v.toString();
        lines << values.join(QLatin1Char(' '));
    }
    QStringList counts;
    // CurrentOmission takes the digit first, the other two arrays take it second. Twelve
    // significant digits keep rounding noise in the percentages from counting as a difference.
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            counts << QStringLiteral("%1/%2/%3")
                          .arg(g.CurrentOmission[d][p])
                          .arg(g.DigitHitCount[p][d])
                          .arg(g.DigitHitPercent[p][d], 0, 'g', 12);
    lines << counts.join(QLatin1Char(' '));
    if (session.main) lines << QStringLiteral("grid %1").arg(session.main->gridModel().rowCount());
    return lines;
}

// The rows the grid shows in (a row deleted by hand stays in the grid, greyed, and is out),
// and whether the window counts on sorted-digit keys the table does not hold.
QStringList workbenchMemory(WriterSession& session) {
    QStringList lines;
    if (!session.workbench) return lines;
    GAgan& window = *session.workbench;
    // The key expected is smallest, middle, largest, the middle being the sum less both ends: 7,
    // 2, 5 gives 2, 14 - 2 - 7 = 5, 7, so 257. IS NOT also counts a NULL key as missing, where <>
    // would pass over it. The table is queried only when the window claims the keys are ready.
    const bool keysMissing =
        window.state().SortedDigitsReady &&
        window.db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [NumstringArr] IS NOT "
                                       "MIN([fig1],[fig2],[fig3]) || ([fig1] + [fig2] + [fig3] - "
                                       "MIN([fig1],[fig2],[fig3]) - MAX([fig1],[fig2],[fig3])) || "
                                       "MAX([fig1],[fig2],[fig3])")
                            .arg(combinationTableSql(window.tableName())))
                .toInt() > 0;
    if (keysMissing) lines << QStringLiteral("sorted-digit keys missing");
    const CombinationModel& model = session.workbench->gridModel();
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.isGreyed(r)) continue;
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << model.data(model.index(r, c), Qt::DisplayRole).toString();
        lines << cells.join(QLatin1Char(' '));
    }
    // The condition lists the window filled from the history on opening.
    if (const ConditionArea* area = window.panel<ConditionArea>())
        for (const ConditionPage& page : conditionPages())
            lines << QStringLiteral("list %1:%2")
                         .arg(page.buttonName(), area->box(page, page.boxes.list).text());
    return lines;
}

QStringList usersMemory(WriterSession& session) {
    QStringList lines;
    // The names end at the first empty slot, and the bound is tested before the slot is read. The
    // window's entries get a prefix below, so a user held in the array but absent from the list,
    // or the reverse, shows as a difference.
    for (int i = 1; i <= kMaxUsers && !g.UserNames[i].isEmpty(); ++i) lines << g.UserNames[i];
    if (session.start)
        for (auto* list : session.start->findChildren<QListWidget*>())
            for (int r = 0; r < list->count(); ++r) lines << "listed " + list->item(r)->text();
    return lines;
}

QStringList nothingHeld(WriterSession&) { return {}; }

bool isFileStep(const QString& made) {
    // The trailing space makes the whole first word count, so a name that merely begins with the
    // same letters is not taken for a file step.
    return made.startsWith(QLatin1String("save ")) || made.startsWith(QLatin1String("rename ")) ||
           made.startsWith(QLatin1String("remove "));
}
