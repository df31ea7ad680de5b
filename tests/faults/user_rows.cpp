// Rows of the start-up's writers: the first start's files, a new user, deleting a user and
// entering as a user (the preselection of the next start).
#include <QFile>
#include <QListWidget>

#include "app/main_window_launcher.h"
#include "app/program_start.h"
#include "faults/golden.h"
#include "faults/writer_table.h"
#include "storage/addresses.h"
#include "storage/program_folder.h"
#include "storage/schema.h"
#include "storage/settings_store.h"

namespace {

void openStart(WriterSession& s) { s.openStart(); }

QListWidget& userList(WriterSession& s) {
    return *s.start->findChild<QListWidget*>(QStringLiteral("LstName"));
}

// The first start, finding the program folder without what `undo` takes away: a start writes
// each missing file whole or not at all, and one it could not write is written at the next.
WriterRow firstStartRow(const char* name, std::function<bool(WriterSession&)> undo) {
    return {name,
            [undo](WriterSession& s) {
                if (!undo(s)) qFatal("cannot undo the first start");
            },
            [](WriterSession&) { prepareProgramStart(); }, nothingHeld};
}

// Enters as the second user (the first is preselected); the main window opens in the session.
void enterSecondUser(WriterSession& s) {
    setMainWindowLauncher([&s] {
        s.main.reset();
        s.main = std::make_unique<Frmmain>();
        if (s.main->mustEnd()) s.main.reset();  // the program ends here
    });
    userList(s).setCurrentRow(1);
    s.start->Label3_Click();
    setMainWindowLauncher({});  // the session does not outlive the row
}

}  // namespace

std::vector<WriterRow> userRows() {
    return {
        firstStartRow("FirstStartAddresses",
                      [](WriterSession&) {
                          return settings().removeSection(kProgramSettingsApp, kAddressSection);
                      }),
        firstStartRow("FirstStartTemplate",
                      [](WriterSession& s) {
                          return QFile::remove(
                              s.programPath(templateFileName(TemplateKind::Numsave)));
                      }),
        firstStartRow("FirstStartTips",
                      [](WriterSession& s) { return QFile::remove(s.programPath(kTipsFile)); }),
        {"NewUser", openStart,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("丙"), QString(), QString()};
             s.start->Label2_Click();
         },
         usersMemory},
        {"DeleteUser", openStart,
         [](WriterSession& s) {
             userList(s).setCurrentRow(1);
             s.ui.messageAnswers.push_back(MsgResult::Ok);
             s.start->Label4_Click();
         },
         usersMemory},
        // A user's first entry gives the history its change number, whatever else that entry
        // could or could not write: nothing the user finds.
        {"EnterUser",
         openStart,
         enterSecondUser,
         usersMemory,
         false,
         {},
         {},
         {QStringLiteral("program/%1/%1.mdb|DrawsChange").arg(kOtherUser)}},
    };
}
