#pragma once
// The table of every action that writes, each run with its Nth write failing. A row opens
// the program on a copy of one prepared user (see golden.h), brings it to where the action
// starts, runs the action through the windows' handlers with the dialog service scripted,
// and says what the program holds in memory that the disk must agree with.
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/frmpre.h"
#include "app/main_window/frmmain.h"
#include "support/scripted_ui.h"
#include "workbench/workbench_role.h"
#include "workbench/workbench_window.h"

// One run of the program on its own copy of the prepared folders.
class WriterSession {
  public:
    // The session's folders are made in `under` (a small disk of a test), by default in the
    // system's temporary folder.
    explicit WriterSession(const QString& under = QString());
    // A run on the folders an earlier run left in `root` ("program" and "settings"), as a
    // restarted program finds them; they are neither copied nor removed.
    struct LeftIn {
        QString root;
    };
    explicit WriterSession(const LeftIn& left);
    ~WriterSession();

    ScriptedUi ui;
    std::unique_ptr<Frmpre> start;
    std::unique_ptr<Frmmain> main;
    std::unique_ptr<GAgan> workbench;
    // Another window a row keeps open (a prize check, the report viewer).
    std::unique_ptr<QWidget> other;

    // The program folder and the settings folder of this run.
    QStringList folders() const;
    // The folder holding both.
    QString root() const;
    QString programPath(const QString& relative) const;

    // The start-up window, without a user entered.
    Frmpre& openStart();
    // The prepared user entered and the main window created.
    Frmmain& openMain();
    // The main window and a workbench window loaded in the role (not shown).
    GAgan& openWorkbench(WorkbenchRole role);

    // Everything closed as when the program ends, then the same windows opened again on what
    // the disk holds (a fresh table's window comes back as the last table's).
    void reopen();
    // Which windows are open, to open them again (in this run or another one).
    struct OpenWindows {
        bool start = false;
        bool main = false;
        std::optional<WorkbenchRole> role;
    };
    OpenWindows openWindows() const;
    void open(const OpenWindows& windows);
    // Everything closed as when the program ends; the folders stay.
    void closeAll();

  private:
    struct Folders;
    std::unique_ptr<Folders> folders_;
};

// The set-ups many rows share: the main window, or the last table's workbench.
inline void openMain(WriterSession& s) { s.openMain(); }
inline void openLastTable(WriterSession& s) { s.openWorkbench(WorkbenchRole::GAganMB); }

struct WriterRow {
    const char* name;
    // Opens the windows and sets the controls; not counted.
    std::function<void(WriterSession&)> setUp;
    // The action, scripting its own answers; run again to see the program goes on working.
    std::function<void(WriterSession&)> act;
    // What the program holds in memory and shows, in a form that a reopened program gives
    // back from the disk.
    std::function<QStringList(WriterSession&)> memory;
    // A batch that stops early keeps the draws it stored: the tables it appends to may hold
    // part of their new rows, and the parts named in derivedParts (rewritten from what was
    // stored) are checked through memory. Otherwise the action is all or nothing.
    bool keepsPrefix = false;
    QStringList derivedParts = {};
    // Parts that keep what nothing reads back (a record, a scratch column), written just
    // before the commit: a process ended between the two may leave them a step ahead of or
    // behind the rest (the crash table).
    QStringList recordParts = {};
    // Parts nothing reads back that the action writes whatever else it could or could not
    // write (the change number a user's first entry gives the history): left out of both
    // tables' comparisons.
    QStringList ownWayParts = {};
    // A row that repeats another's action with only where the files stand changed (the history
    // text linked in from elsewhere): its database writes are the other row's, so both tables end
    // or fail it only at the steps of the file layer.
    bool fileStepsOnly = false;
};

// Whether the write `made` (as write_faults names it) is a step of the file layer: a save's bytes,
// a rename or a removal, rather than a database's write, sync or truncation.
bool isFileStep(const QString& made);

inline std::ostream& operator<<(std::ostream& out, const WriterRow& row) { return out << row.name; }

// Copies the folder `from` with everything in it to `to`; false when anything was not copied.
bool copyTree(const QString& from, const QString& to);

// What the program holds, for the rows' memory functions.
QStringList historyMemory(WriterSession& session);
// For writers whose data the program does not hold in memory.
QStringList nothingHeld(WriterSession& session);
QStringList workbenchMemory(WriterSession& session);
QStringList usersMemory(WriterSession& session);

// The rows, by subsystem.
std::vector<WriterRow> userRows();
std::vector<WriterRow> historyRows();
std::vector<WriterRow> selectionRows();
std::vector<WriterRow> workbenchRows();
std::vector<WriterRow> templateRows();
std::vector<WriterRow> outputRows();
