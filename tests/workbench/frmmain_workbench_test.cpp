// The road from the main window: pick digits, open the workbench, delete a row by hand,
// resume the table left, import a combination text and open the group-number template.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window/frmmain.h"
#include "common/state.h"
#include "storage/gbk_text.h"
#include "support/main_window_fixture.h"
#include "workbench/combination_model.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_window.h"

namespace {

// Runs the main window with its modal workbench windows answered by a callback, so a whole road
// through several windows is checked from the one list in seen.
class MainWindowRoad : public MainWindowTest {
  protected:
    void SetUp() override {
        // Role states outlive a window, as the resuming test shows, so they are cleared first or
        // rows from another test could come back.
        resetWorkbenchRoleStates();
        openMainWindow(std::nullopt);
    }

    // Records each workbench window shown: its name, caption and rows; then runs `act`.
    void onEachWindow(std::function<void(GAgan&)> act = {}) {
        ui.onModal = [this, act](QDialog& dialog) {
            // The cast checks nothing at run time, so while this callback is set, a modal dialog
            // that is not a workbench window must not be opened.
            auto& workbench = static_cast<GAgan&>(dialog);
            // The rows are counted before act runs, so a deletion made in act shows up at the next
            // window and not in this entry.
            seen << dialog.objectName() + ":" + QString::number(workbench.gridModel().rowCount());
            if (act) act(workbench);
            return 0;
        };
    }
    QStringList seen;
};

TEST_F(MainWindowRoad, PicksBecomeTheWorkbenchTableAndItsStateIsResumed) {
    // Three digits in the first place, two in the second and one in the third make 3 * 2 * 1 = 6
    // rows.
    for (int d : {1, 2, 3}) window->Clisksel(1, int16_t(d));
    for (int d : {4, 5}) window->Clisksel(2, int16_t(d));
    window->Clisksel(3, 6);
    auto* open = window->findChild<QPushButton*>("CmdSupLst");
    ASSERT_TRUE(open->isEnabled());
    onEachWindow([](GAgan& workbench) {
        auto* grid = workbench.findChild<QTableView*>("MSFlexGrid1");
        // The click handler works on the current row, so one has to be set first; deleting it
        // leaves the 5 rows that the second window resumes.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        workbench.MSFlexGrid1_Click();
    });
    QTest::mouseClick(open, Qt::LeftButton);
    window->findChild<QAction*>("mnuCallfd")->trigger();
    EXPECT_EQ(seen, QStringList({"GAgan:6", "GAganMB:5"}));
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowRoad, TextImportAndTemplateOpenTheirWindows) {
    const QString path = QDir(user.folder()).filePath("bets.txt");
    // Each line has a running number before its three digits; the number must not be read as part
    // of the combination, and three lines give three rows.
    ASSERT_TRUE(writeGbkLines(path, {"1. 369", "2. 258", "3. 147"}));
    ui.fileAnswers = {path};
    ui.inputAnswers = {QString("4")};
    onEachWindow();
    window->findChild<QAction*>("mnuRdtxt")->trigger();
    window->findChild<QAction*>("mnuCatxt")->trigger();
    window->findChild<QAction*>("mnuCallZhmb")->trigger();
    EXPECT_EQ(seen, QStringList({"GAganRead:3", "GAganRead:3", "GAganZhMb:0"}));
}

}  // namespace
