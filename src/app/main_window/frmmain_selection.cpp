// The main window's digit-selection commands: saved selections, omission and frequency
// picks and the selection template window. Each hands itself to the selection commands as
// the owner of the pick operations.
#include "app/main_window/frmmain.h"
#include "selection/frmsltnum.h"
#include "selection/selection_commands.h"

void Frmmain::mnuSave_Click() { saveSelectionCommand(); }
void Frmmain::mnuCall_Click() { recallSelectionCommand(*this); }
void Frmmain::mnuCallAdd_Click() { addSelectionCommand(*this); }

void Frmmain::mnuYHigh_Click() { omissionCommand(*this, OmissionTest::AtLeast); }
void Frmmain::mnuYLow_Click() { omissionCommand(*this, OmissionTest::AtMost); }

void Frmmain::Gaoge_Click() { frequencyCommand(*this, Frequency::High, {1, 2, 3}); }
void Frmmain::Gao1_Click() { frequencyCommand(*this, Frequency::High, {1}); }
void Frmmain::Gao2_Click() { frequencyCommand(*this, Frequency::High, {2}); }
void Frmmain::Gao3_Click() { frequencyCommand(*this, Frequency::High, {3}); }
void Frmmain::Dige_Click() { frequencyCommand(*this, Frequency::Low, {1, 2, 3}); }
void Frmmain::Di1_Click() { frequencyCommand(*this, Frequency::Low, {1}); }
void Frmmain::Di2_Click() { frequencyCommand(*this, Frequency::Low, {2}); }
void Frmmain::Di3_Click() { frequencyCommand(*this, Frequency::Low, {3}); }

void Frmmain::mnusltmoban_Click() { frmSltnum::showWindow(); }
