// Rows of the digit selection's writers: saving, renaming and deleting saved selections, and
// adding and deleting steps of the selection template.
#include <QListWidget>
#include <QTableView>

#include "faults/writer_table.h"
#include "selection/frmnmfind.h"
#include "selection/frmsltnum.h"

namespace {

// The saved-selection picker with its first row current.
frmnmFind& pickerOnFirstRow() {
    // The grid needs at least one row: in an empty model index(0, 0) is invalid and would leave no
    // current row for the menu command.
    frmnmFind& picker = frmnmFind::loaded();
    auto* grid = picker.findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(0, 0));
    return picker;
}

// Set-up of both template rows. Their actions use frmSltnum::instance() unchecked, so a window
// that does not open ends the program here.
void openSelectionTemplate(WriterSession& s) {
    s.openMain();
    if (!frmSltnum::showWindow()) qFatal("the selection template cannot be opened");
}

}  // namespace

// Each row keeps its preparation apart from its action, so that a test can arm the write faults
// between the two and count the action's writes alone. Row names are looked up by text and the
// first match wins, so a new one must be unique.
std::vector<WriterRow> selectionRows() {
    return {
        {"SavedSelectionSave",
         [](WriterSession& s) {
             s.openMain();
             // With the line below, the calls are (1, 2), (1, 4) and (3, 7).
             for (int d : {2, 4}) s.main->Clisksel(1, int16_t(d));
             s.main->Clisksel(3, 7);
         },
         [](WriterSession& s) {
             // Queued before the click, which runs within the same call and leaves no later chance
             // to answer.
             s.ui.inputAnswers = {QStringLiteral("选号三")};
             s.main->mnuSave_Click();
         },
         nothingHeld},
        {"SavedSelectionRename", openMain,
         [](WriterSession& s) {
             s.ui.inputAnswers = {QStringLiteral("选号改")};
             pickerOnFirstRow().mnuName_Click();
         },
         nothingHeld},
        {"SavedSelectionDelete", openMain,
         [](WriterSession&) { pickerOnFirstRow().mnuDel_Click(); }, nothingHeld},
        {"SelectionTemplateAdd", openSelectionTemplate,
         [](WriterSession& s) {
             auto* kinds = frmSltnum::instance()->findChild<QListWidget*>(QStringLiteral("List1"));
             // Rows count from 0, so this is the second kind.
             kinds->setCurrentRow(1);
             s.ui.inputAnswers = {QStringLiteral("3")};
             frmSltnum::instance()->Command1_Click();
         },
         nothingHeld},
        {"SelectionTemplateDelete", openSelectionTemplate,
         [](WriterSession&) {
             auto* grid =
                 frmSltnum::instance()->findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
             grid->setCurrentIndex(grid->model()->index(0, 0));
             frmSltnum::instance()->Command2_Click();
         },
         nothingHeld},
    };
}
