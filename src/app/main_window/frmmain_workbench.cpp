// The main window's commands that open the combination workbench in its four roles, and
// the combination text import that ends in the text window.
#include "app/main_window/frmmain.h"
#include "workbench/workbench_open.h"

void Frmmain::CmdSupLst_Click() { openWorkbench(WorkbenchRole::GAgan, this); }
void Frmmain::mnuCallfd_Click() { openWorkbench(WorkbenchRole::GAganMB, this); }
void Frmmain::mnuCallZhmb_Click() { openWorkbench(WorkbenchRole::GAganZhMb, this); }
void Frmmain::mnuCatxt_Click() { openWorkbench(WorkbenchRole::GAganRead, this); }
void Frmmain::mnuRdtxt_Click() { importCombinationText(this); }
