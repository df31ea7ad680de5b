// The main window's history commands: reading history texts, the edit command, manual
// entry through the digit boxes, deleting the last draw and clearing. Each handler reads its
// controls, runs the history logic and shows the view that comes back.
#include <QLabel>
#include <QLineEdit>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_panel.h"
#include "common/state.h"
#include "desktop/busy_cursor.h"
#include "history/history_delete.h"
#include "history/history_read.h"
#include "history/manual_entry.h"

namespace {

// The entry moves the focus with the cursor before the box's place, so a digit typed there
// replaces one the box still holds (at the end of a full one-digit box a key changes nothing
// visible, yet the box reports a change and the old digit would be taken).
void focusEntryBox(QLineEdit* box) {
    box->setFocus();
    box->setCursorPosition(0);
}

}  // namespace

void Frmmain::RefreshAfterNewDraws(const HistoryView& view) {
    fillHistoryGrid();
    panel_->setPercentTexts(view.percentLabels);
    if (view.barsBlank)
        panel_->clearAllBars();
    else
        panel_->drawAllBarsPlain();
    Label12_->setText(view.prompt);
    setHistoryControlsEnabled(view.historyCommandsEnabled);
    unsetCursor();
}

void Frmmain::readHistory(ReadKind kind) {
    if (!g.dbHistory) return;
    const std::optional<QString> path = chooseHistoryText(kind);
    if (!path) return;
    // The window shows the history the read made before any box tells what the read did.
    WindowBusyCursor busy(this);  // while a read stores its draws
    readHistoryText(kind, *path, *g.dbHistory, g.dbFilnum.get(), QDateTime::currentDateTime(),
                    [this](const HistoryView& view) { RefreshAfterNewDraws(view); });
}

void Frmmain::mnuRed_Click() { readHistory(ReadKind::Whole); }
void Frmmain::mnuRead_Click() { readHistory(ReadKind::Append); }

void Frmmain::mnuEdit_Click() {
    if (editHistoryText() == EditOutcome::ReadRequested) mnuRed_Click();
}

void Frmmain::mnuLsApp_Click() { focusEntryBox(MaskEdBox1_[kFirstEntryBox]); }

void Frmmain::MaskEdBox1_Change(int16_t Index) {
    if (!g.dbHistory || Index < 1 || Index > 3) return;
    const EntryBoxes boxes{MaskEdBox1_[1]->text(), MaskEdBox1_[2]->text(), MaskEdBox1_[3]->text()};
    const EntryResult result = entryBoxChanged(Index, boxes, *g.dbHistory, g.dbFilnum.get());
    if (result.action == EntryResult::Action::Stored) {
        // Emptying a box is a change of its own; an empty box is ignored by the entry.
        for (int i = 1; i <= 3; ++i) MaskEdBox1_[i]->clear();
        RefreshAfterNewDraws(*result.view);
    }
    if (result.focusBox >= 1 && result.focusBox <= 3) focusEntryBox(MaskEdBox1_[result.focusBox]);
}

void Frmmain::CmdDellst_Click() {
    if (!g.dbHistory) return;
    if (const auto view = deleteLastDraw(*g.dbHistory, g.dbFilnum.get()))
        RefreshAfterNewDraws(*view);
}

void Frmmain::mnuDelast_Click() { CmdDellst_Click(); }

void Frmmain::meuCln_Click() {
    if (!g.dbHistory) return;
    if (const auto view = clearHistory(*g.dbHistory, g.dbFilnum.get())) RefreshAfterNewDraws(*view);
}
