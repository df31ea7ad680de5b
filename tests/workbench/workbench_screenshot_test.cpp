// Pictures of the workbench in its four roles on 1000 combinations, with every panel of the
// program in place, for looking at the grid, the captions and the buttons (see
// support/screenshots.h): tests/test_workbench --gtest_filter='WorkbenchScreenshot*'
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QWindow>

#include "app/wiring.h"
#include "common/state.h"
#include "support/screenshots.h"
#include "support/workbench_screens.h"
#include "workbench/combination_model.h"
#include "workbench/combination_table.h"
#include "workbench/group_template.h"
#include "workbench/progress_dialog.h"
#include "workbench/text_import.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_window.h"

TEST(WorkbenchScreenshot, FourRolesOn1000Rows) {
    SKIP_UNLESS_SCREENSHOTS();
    WorkbenchScreens screens(WorkbenchScreens::History::Open);
    ScriptedUi& ui = screens.ui;
    wireApplication();

    // The pictures have no title bar: the captions go to a text beside them.
    QFile captions(QDir(screenshotFolder()).filePath("workbench-captions.txt"));
    ASSERT_TRUE(captions.open(QIODevice::WriteOnly | QIODevice::Text));
    const auto shoot = [&](GAgan& window, const QString& name) {
        saveScreenshot(window, name + ".png", 200);
        captions.write((name + "\t" + window.windowTitle() + "\n").toUtf8());
    };
    // The progress window is on screen while the build draws its bar.
    struct ProgressSeen : WorkbenchPanel {
        void loadBeforeTable() override {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "Dialog" && top->windowHandle())
                    exposed = top->windowHandle()->isExposed();
        }
        bool exposed = false;
    };
    ProgressSeen* seen = nullptr;
    registerWorkbenchPanel(WorkbenchPlace::TemplateFrame, [&](GAgan&, QWidget&) {
        auto panel = std::make_unique<ProgressSeen>();
        seen = panel.get();
        return panel;
    });
    ui.onModal = [&](QDialog&) {
        EXPECT_TRUE(seen && seen->exposed);
        return 0;
    };
    openWorkbench(WorkbenchRole::GAgan);
    {
        Dialog progress;
        progress.showNow();
        progress.Picture1->drawBar(66);  // the bar at the end of a 1000-row build
        saveScreenshot(progress, "workbench-progress.png", 0);
    }
    {
        std::unique_ptr<GAgan> window = loadWorkbench(WorkbenchRole::GAgan);
        ASSERT_TRUE(window);
        window->show();
        shoot(*window, "workbench-GAgan");
        // A row deleted by hand: its index greyed, the caption of the click.
        auto* grid = window->findChild<QTableView*>("MSFlexGrid1");
        grid->setCurrentIndex(grid->model()->index(2, 1));
        window->MSFlexGrid1_Click();
        shoot(*window, "workbench-GAgan-click");
        window->findChild<QPushButton*>("optZzuhe(1)")->click();
        shoot(*window, "workbench-GAgan-reasons");
        window->Form_Unload();
    }
    std::vector<std::array<int, 3>> read;
    for (int i = 0; i < 1000; ++i) read.push_back({i / 100, i / 10 % 10, i % 10});
    replaceImportedCombinations(*g.dbFilnum, read);
    addToGroupTemplate(*g.dbFilnum, "zuheRead");
    for (WorkbenchRole role :
         {WorkbenchRole::GAganMB, WorkbenchRole::GAganRead, WorkbenchRole::GAganZhMb}) {
        std::unique_ptr<GAgan> window = loadWorkbench(role);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->windowTitle().contains(
            role == WorkbenchRole::GAganMB ? "合计：999注" : "合计：1000注"));
        window->show();
        shoot(*window, "workbench-" + roleInfo(role).windowName);
        window->Form_Unload();
    }
}
