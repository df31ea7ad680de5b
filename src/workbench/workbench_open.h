#pragma once
// Opening the workbench windows, as the main window's openers do, and the import of a
// combination text that ends in the text window.
#include <memory>

#include "workbench/progress_dialog.h"
#include "workbench/workbench_role.h"

class GAgan;
class QWidget;

// Creates and loads a window in its role without showing it: the one-time initialisation
// at the role's first opening in this run, then the load. Null when the initialisation
// failed (the database message has been shown and the application is ending).
std::unique_ptr<GAgan> loadWorkbench(WorkbenchRole role, QWidget* parent = nullptr,
                                     std::unique_ptr<Dialog> progress = nullptr);

// Opens a window modally and closes it when the user is done. GAgan first shows the
// progress window, with the hourglass over parent until the window has closed.
void openWorkbench(WorkbenchRole role, QWidget* parent = nullptr);

// The main window's command "读取组号文本过滤(&E)": asks for a text file and a start column,
// replaces zuheRead with the file's combinations and opens GAganRead.
void importCombinationText(QWidget* parent = nullptr);
