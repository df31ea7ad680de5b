/*
 * Ties menu item names to the functions that open their chart windows.
 */
#include "charts/chart_registration.h"

#include "analysis/chart_openers.h"
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/small_multiple_window.h"

void registerTrendCharts() {
    // Each opener keeps a reference to its design, so the list has to outlive the registration.
    for (const SmallMultipleDesign& design : smallMultipleDesigns())
        registerChartOpener(design.menuItem, [&design](QWidget* parent) {
            SmallMultipleWindow::open(design, parent);
        });
    registerChartOpener(QStringLiteral("mnuWei"), &FrmBigb::open);
    registerChartOpener(QStringLiteral("mnuBiaozhuncha"), &FrmBigg::open);
}
