// The main window's opener of the history analysis window (also behind CmdHtyals).
#include "analysis/frmpic.h"
#include "app/frmmain.h"

// An open analysis window is closed first, so every opening builds from the history of the
// moment; the window stays modeless.
void Frmmain::mnuSy_Click() {
    setCursor(Qt::WaitCursor);
    Frmpic::reopen();
    unsetCursor();
}
