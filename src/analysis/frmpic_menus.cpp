// The history analysis window's menus: built from the menu table, each command running its
// row's action. Every view is shown modally over the window.
#include <QHash>
#include <QMenuBar>

#include "analysis/analysis_menus.h"
#include "analysis/chart_openers.h"
#include "analysis/frm3d_charts.h"
#include "analysis/frm3dtec.h"
#include "analysis/frm3dtj.h"
#include "analysis/frmgl.h"
#include "analysis/frmgs.h"
#include "analysis/frmjcsarr.h"
#include "analysis/frmpic.h"
#include "analysis/frmxg.h"
#include "analysis/view_params.h"
#include "common/main_window_api.h"
#include "selection/selection_commands.h"

// Each submenu row is stored in `menus` under its own name, and later rows find it through
// item.parent, so the table must list a submenu before anything inside it. A submenu with no known
// parent goes on the menu bar; a command has no such fallback and needs its parent to be
// registered already.
void Frmpic::buildMenus() {
    QHash<QString, QMenu*> menus;
    for (const AnalysisMenuItem& item : analysisMenuItems()) {
        QMenu* parent = menus.value(item.parent);
        if (item.action == MenuAction::Submenu) {
            QMenu* menu = parent ? parent->addMenu(item.caption) : menuBar()->addMenu(item.caption);
            menu->setObjectName(item.name);
            menu->menuAction()->setObjectName(item.name);
            menus.insert(item.name, menu);
            continue;
        }
        QAction* action = parent->addAction(item.caption);
        action->setObjectName(item.name);
        // The handler keeps a reference to the table row, not a copy, so the rows of
        // analysisMenuItems() must outlive this window. A None row still gets its entry, but
        // choosing it runs nothing.
        if (item.action != MenuAction::None)
            connect(action, &QAction::triggered, this, [this, &item] { runMenuItem(item); });
    }
}

namespace {
// Reads one position per character: "13" gives {1, 3}. digitValue() returns -1 for a character
// that is no digit, so the table's parameter should hold digits alone.
std::vector<int> positionsOf(const QString& digits) {
    std::vector<int> positions;
    for (const QChar c : digits) positions.push_back(c.digitValue());
    return positions;
}
}  // namespace

void Frmpic::runMenuItem(const AnalysisMenuItem& item) {
    switch (item.action) {
        case MenuAction::Chart:
            openChart(item.name, this);
            return;
        case MenuAction::Trend:
            // Set before open(), because the view takes its column from this global and not from
            // an argument.
            ParamColumnName = item.param;
            frm3Dtec::open(this);
            return;
        case MenuAction::Distribution:
            ParamColumnName = item.param;
            frm3Dtj::open(this);
            return;
        case MenuAction::ParameterList:
            FrmJcsarr::open(this);
            return;
        case MenuAction::PairTables:
            FrmXg::open(this);
            return;
        case MenuAction::FollowTable:
            // toInt() gives 0 for text that is not a number, which is the plain follow lag.
            FollowLag = static_cast<int16_t>(item.param.toInt());
            FrmGs::open(this);
            return;
        case MenuAction::Moments:
            frmGl::open(this);
            return;
        case MenuAction::DigitLines:
            frm3D::open(this);
            return;
        case MenuAction::DigitPies:
            FrmCir::open(this);
            return;
        case MenuAction::HighPick:
        case MenuAction::LowPick:
            // Both pick commands share this branch and differ in the frequency passed on. Without
            // a main window nothing is picked, yet the pick row is still refreshed.
            if (MainWindowApi* main = mainWindow())
                frequencyCommand(
                    *main, item.action == MenuAction::HighPick ? Frequency::High : Frequency::Low,
                    positionsOf(item.param));
            refreshPickRow();
            return;
        case MenuAction::Submenu:
        case MenuAction::None:
            return;
    }
}
