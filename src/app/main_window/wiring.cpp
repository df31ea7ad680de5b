#include "app/main_window/wiring.h"

#include <QCoreApplication>

#include "app/main_window/frmmain.h"
#include "app/main_window_launcher.h"
#include "charts/chart_registration.h"
#include "output/print_num_list.h"
#include "workbench/conditions/bounds_handlers.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/super_filter_panel.h"
#include "workbench/templates/condition_set_panel.h"
#include "workbench/templates/template_panel.h"

namespace {
// The main window of the entered user; when its creation could not open the user's
// databases (the user has been told), the program ends.
void registerMainWindow() {
    setMainWindowLauncher([] {
        auto* window = new Frmmain;
        if (window->mustEnd()) {
            delete window;
            QCoreApplication::exit(1);
            return;
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}
}  // namespace

void wireApplication() {
    // Each subsystem adds its registrations here.
    registerMainWindow();
    registerCandidatePrinting();
    registerConditionArea();
    registerAutomaticBounds();   // after the condition area, whose period lists it handles
    registerIntegratedFilter();  // after the condition area, whose controls it uses
    registerSuperFilters();      // after the condition area, whose order option it uses
    registerConditionSets();
    registerFilterTemplate();
    registerTrendCharts();
}
