// The main window's opener of the history analysis window (also behind CmdHtyals).
#include "analysis/frmpic.h"
#include "app/main_window/frmmain.h"
#include "desktop/busy_cursor.h"

// An open analysis window is closed first, so every opening builds from the history of the
// moment; the window stays modeless.
void Frmmain::mnuSy_Click() {
    WindowBusyCursor busy(this);
    Frmpic::reopen();
}
