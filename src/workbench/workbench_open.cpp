/*
 * Opens a workbench window for a role, directly or after a text import. importCombinationText asks
 * for the file and the start column, readCombinationText fills zuheRead, and openWorkbench then
 * obtains a loaded window from loadWorkbench, shows it modally and unloads it. A refused answer or
 * a failed read ends the import before any window is opened.
 */
#include "workbench/workbench_open.h"

#include <QFileInfo>
#include <optional>

#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "desktop/ui_service.h"
#include "history/keeping/draw_copy.h"
#include "storage/database.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "storage/shown_name.h"
#include "workbench/progress_dialog.h"
#include "workbench/text_import.h"
#include "workbench/workbench_window.h"

// Returns null when the role cannot be initialised. The progress window is handed over before
// Form_Load so that it is available during loading; it may be null.
std::unique_ptr<GAgan> loadWorkbench(WorkbenchRole role, QWidget* parent,
                                     std::unique_ptr<Dialog> progress) {
    // Read before the initialisation below, so that firstOpening depends on the state found on
    // entry.
    const bool first = !workbenchRoleState(role).initialised;
    if (!initialiseWorkbenchRole(role)) return nullptr;
    // A draw copy that a refused write left behind is taken again, as the user was told.
    if (g.dbFilnum && g.dbHistory)
        catchUpDrawCopy(*g.dbFilnum, *g.dbHistory, CopyFollows::AtOpening);
    auto window = std::make_unique<GAgan>(role, parent);
    window->setProgressWindow(std::move(progress));
    window->Form_Load();
    if (first) window->firstOpening();
    return window;
}

void openWorkbench(WorkbenchRole role, QWidget* parent) {
    const bool showsProgress = roleInfo(role).buildsTable;
    std::unique_ptr<Dialog> progress;
    std::optional<WindowBusyCursor> busy;  // over the opener while the window is open
    // Roles that build a table get the busy cursor and a progress window, shown before loading
    // starts.
    if (showsProgress) {
        if (parent) busy.emplace(parent);
        progress = std::make_unique<Dialog>(parent);
        progress->showNow();
    }
    if (std::unique_ptr<GAgan> window = loadWorkbench(role, parent, std::move(progress))) {
        ui().showModal(*window);
        // Runs after the modal loop has ended, while the window object still exists.
        window->Form_Unload();
    }
}

namespace {
const QString kStartColumnPrompt = QStringLiteral(
    "该功能每行读取一注，该文本文件每行从第几个字符开始读取。（如果每注前面有序号，应该避免将序号作"
    "为号码"
    "读入，如果没有序号可以从第一个字符也就是顶格读取）");

// Reads the file and replaces zuheRead; false when the import ends without the window.
bool readCombinationText(const QString& path, int startColumn) {
    const std::optional<QStringList> lines = readGbkLines(path);
    if (!lines) {
        ui().message(QStringLiteral("无法读取文件：") + shownPath(path), QStringLiteral("读取设置"),
                     MsgIcon::Warning);
        return false;
    }
    const ParsedCombinations parsed = parseCombinationLines(*lines, startColumn);
    // A file without a single combination leaves the previous table as it was.
    if (parsed.digits.empty()) return true;
    try {
        // All parsing is done by now, so the table is replaced in one go.
        replaceImportedCombinations(filterDatabase(), parsed.digits);
    } catch (const DbError& error) {
        GAgan::reportFailure(error);
        return false;
    }
    if (parsed.truncated)
        ui().message(
            QStringLiteral("文本中的组合超过%1注，只读入了前%1注。").arg(kMaxImportedCombinations),
            QStringLiteral("读取设置"), MsgIcon::Information);
    return true;
}
}  // namespace

void importCombinationText(QWidget* parent) {
    const QString path = ui().openFile(kOpenFileTitle, programDir(), QStringLiteral("Text(*.txt)"));
    // Tests the last three letters in either case, which also ends the import on an empty path.
    if (!path.endsWith(QLatin1String("txt"), Qt::CaseInsensitive)) return;
    const std::optional<QString> answer =
        ui().input(kStartColumnPrompt, QStringLiteral("读取设置"), QStringLiteral("1"));
    // A dismissed prompt, an empty answer or one that is no column number ends the import without
    // a message.
    if (!answer || answer->isEmpty()) return;
    const std::optional<int> startColumn = startColumnNumber(*answer);
    if (!startColumn) return;
    if (readCombinationText(path, *startColumn)) openWorkbench(WorkbenchRole::GAganRead, parent);
}
