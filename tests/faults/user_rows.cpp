// Rows of the start-up window's writers: a new user and deleting a user.
#include <QListWidget>

#include "faults/writer_table.h"

namespace {

void openStart(WriterSession& s) { s.openStart(); }

QListWidget& userList(WriterSession& s) {
    return *s.start->findChild<QListWidget*>(QStringLiteral("LstName"));
}

}  // namespace

std::vector<WriterRow> userRows() {
    return {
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
    };
}
