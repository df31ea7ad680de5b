/*
 * Keeps the registered panels and the method slots in function-local statics, which are created at
 * first use, so registration does not depend on the order of static initialisation.
 */
#include "workbench/workbench_panels.h"

namespace {
std::vector<RegisteredPanel>& panels() {
    static std::vector<RegisteredPanel> registered;
    return registered;
}
}  // namespace

void registerWorkbenchPanel(WorkbenchPlace place, PanelFactory factory) {
    panels().push_back({place, std::move(factory)});
}

const std::vector<RegisteredPanel>& registeredWorkbenchPanels() { return panels(); }

WorkbenchMethods& workbenchMethods() {
    static WorkbenchMethods methods;
    return methods;
}

void clearWorkbenchRegistrations() {
    panels().clear();
    workbenchMethods() = {};
}
