// The main window's prize checks and its profit-and-loss report viewer.
#include <QPointer>

#include "app/main_window/frmmain.h"
#include "common/state.h"
#include "desktop/ui_service.h"
#include "output/frmyk.h"
#include "output/gagandj.h"

namespace {
// The prize check of one table; its return button brings the main window to the front.
void runPrizeCheck(Frmmain& main, const QString& table) {
    g.PrizeCheckTable = table;
    GAganDj window(&main);
    window.Form_Load();
    if (ui().showModal(window) != QDialog::Accepted) return;
    main.show();
    main.raise();
    main.activateWindow();
}
}  // namespace

void Frmmain::mnuzhInq_Click() { runPrizeCheck(*this, QStringLiteral("zuhe")); }

void Frmmain::mnuMbInq_Click() { runPrizeCheck(*this, QStringLiteral("zuheMoban")); }

void Frmmain::mnuYk_Click() {
    // While the viewer is open the menu only brings it to the front, without listing again.
    static QPointer<frmYk> viewer;
    if (!viewer) {
        viewer = new frmYk(this);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
