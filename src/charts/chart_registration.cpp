#include "charts/chart_registration.h"

#include "analysis/chart_openers.h"
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/small_multiple_window.h"

void registerTrendCharts() {
    for (const SmallMultipleSpec& spec : smallMultipleSpecs())
        registerChartOpener(spec.menuItem,
                            [&spec](QWidget* parent) { SmallMultipleWindow::open(spec, parent); });
    registerChartOpener(QStringLiteral("mnuWei"), &FrmBigb::open);
    registerChartOpener(QStringLiteral("mnuBiaozhuncha"), &FrmBigg::open);
}
