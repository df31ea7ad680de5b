#pragma once
// What later subsystems add to the workbench window, registered once from the composition
// root (app/main_window/wiring.cpp): the panels they put into the window's places, and the
// window's named methods they implement. The window itself knows none of them.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class GAgan;
class QWidget;

// The named places of the window. Each is an empty container at its design position.
enum class WorkbenchPlace {
    ConditionArea,     // condition pages, their boxes, period lists and mode controls
    IntegratedFilter,  // the integrated filter and the parameter export
    SuperFilters,      // the "超级过滤" number, group and history filters
    ConditionSets,     // saving and recalling named condition sets
    TemplateFrame,     // "过滤模板浏览": HScroll1 and the template buttons
};

// One subsystem's part of an open window. Made at every opening, when the window's
// controls are built, and destroyed when the window closes.
class WorkbenchPanel {
  public:
    virtual ~WorkbenchPanel() = default;
    // Load sequence, before the window's table is opened (template position, keep mode).
    virtual void loadBeforeTable() {}
    // Load sequence, after the first list, its titles and the caption (condition set-up).
    virtual void loadAfterList() {}
    // The first opening of the window's role in this run, after its load.
    virtual void firstOpening() {}
    // The window is closing.
    virtual void closing() {}
};

// Builds a panel's controls into its place (positions in window twips: GAgan::placeControl).
using PanelFactory = std::function<std::unique_ptr<WorkbenchPanel>(GAgan& window, QWidget& place)>;

void registerWorkbenchPanel(WorkbenchPlace place, PanelFactory factory);
struct RegisteredPanel {
    WorkbenchPlace place;
    PanelFactory factory;
};
// In registration order.
const std::vector<RegisteredPanel>& registeredWorkbenchPanels();

// The window's public methods that later subsystems carry out. An empty slot does nothing.
struct WorkbenchMethods {
    // Step executors of the number, group and history filters.
    std::function<void(GAgan&)> Option4up, Option43up, Option3up, Option2up, Option27up, Option28up,
        Option26up, Option5up, Option6up, Option7up, Option8up;
    std::function<void(GAgan&, int16_t Index)> Option25up;
    // The export's column writer.
    std::function<void(GAgan&, const QString& Header)> WriteCell;
    // The print button's service: prints rsNumList, perLine combinations to a line.
    std::function<void(int16_t perLine)> PrintNumList;
};
WorkbenchMethods& workbenchMethods();

// Forgets every registration (tests).
void clearWorkbenchRegistrations();
