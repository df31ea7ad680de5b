// The main window's opener of the fortune calculator.
#include <QPointer>

#include "app/main_window/frmmain.h"
#include "fortune/frmyunshi.h"

// Modeless and one at a time: choosing the item again brings the open calculator to the
// front without loading it anew.
void Frmmain::mnuYsfx_Click() {
    static QPointer<frmYunshi> calculator;
    if (!calculator || calculator->parentWidget() != this) calculator = new frmYunshi(this);
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
}
