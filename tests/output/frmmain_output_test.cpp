// The road through the main window: print the workbench's rows, check them against the
// latest draw, return with a report and read it in the viewer.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QTextEdit>

#include "app/main_window/frmmain.h"
#include "app/main_window/wiring.h"
#include "common/state.h"
#include "output/frmyk.h"
#include "output/gagandj.h"
#include "output/prize_report.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"
#include "support/main_window_fixture.h"
#include "workbench/workbench_panels.h"
#include "workbench/workbench_state.h"
#include "workbench/workbench_window.h"

namespace {

class OutputRoad : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        user.storeHistory({{2004001, {1, 2, 3}}, {2004002, {3, 5, 4}}});
        resetWorkbenchRoleStates();
        clearWorkbenchRegistrations();
        wireApplication();
        openMainWindow(std::nullopt);
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        clearWorkbenchRegistrations();
    }
};

TEST_F(OutputRoad, PrintCheckReportAndView) {
    for (int d : {3, 4}) window->Clisksel(1, int16_t(d));
    window->Clisksel(2, 5);
    window->Clisksel(3, 4);
    QStringList shown;
    ui.onModal = [&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* workbench = dynamic_cast<GAgan*>(&dialog)) workbench->CmdPrint_Click();
        if (auto* check = dynamic_cast<GAganDj*>(&dialog)) {
            check->cmdQut_Click();
            return int(check->result());
        }
        return 0;
    };
    window->CmdSupLst_Click();
    // The print file opens in the desktop's text editor.
    EXPECT_EQ(shown, QStringList({"GAgan"}));
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const std::optional<QStringList> printed = readGbkLines(ui.openedUrls[0].toLocalFile());
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->mid(0, 2), QStringList({"购买期数:2004003", "<1>3 5 4   <2>4 5 4   "}));
    EXPECT_TRUE(printed->value(2).startsWith("打印时间:"));

    window->mnuzhInq_Click();
    EXPECT_EQ(g.PrizeCheckTable, "zuhe");
    EXPECT_EQ(shown.last(), "GAganDj");
    window->mnuYk_Click();
    auto* viewer = window->findChild<frmYk*>("frmYk");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    ASSERT_EQ(viewer->list().count(), 1);
    const QStringList lines = viewer->textBox().toPlainText().split('\n');
    EXPECT_EQ(lines.mid(3, 7), QStringList({"开奖期数:2004002", "开奖结果3 5 4", "中出1注",
                                            "购买2注", "支出4圆", "收入980圆", "盈亏976圆"}));

    // A second check of the group template; the open viewer is only brought to the front.
    window->mnuMbInq_Click();
    EXPECT_EQ(g.PrizeCheckTable, "zuheMoban");
    window->mnuYk_Click();
    EXPECT_EQ(window->findChildren<frmYk*>().size(), 1);
    EXPECT_EQ(viewer->list().count(), 1);
}

}  // namespace
