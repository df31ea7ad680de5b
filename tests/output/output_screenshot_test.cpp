// Pictures of the prize check, the report viewer and the print preview, for looking at the
// layout on a real screen: runs only when LOTTO3D_SCREENSHOT_DIR names a folder, e.g. with
// LOTTO3D_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1024x768x24" tests/test_output --gtest_filter='OutputScreenshot*'
#include <QTest>

#include "output/frmprint.h"
#include "output/frmyk.h"
#include "output/gagandj.h"
#include "output/print_list.h"
#include "output/prize_report.h"
#include "output_fixture.h"

namespace {

class OutputScreenshot : public OutputTest {
  public:
    void SetUp() override {
        folder = qEnvironmentVariable("LOTTO3D_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "LOTTO3D_SCREENSHOT_DIR not set";
        OutputTest::SetUp();
        QDir().mkpath(folder);
    }
    void shoot(QWidget& window, const QString& name) {
        window.show();
        QTest::qWait(300);
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(name)));
    }
    QString folder;
};

TEST_F(OutputScreenshot, Windows) {
    std::vector<std::array<int, 3>> rows;
    for (int d1 : {1, 3, 5, 7})
        for (int d2 : {2, 5, 8})
            for (int d3 : {0, 4, 9}) rows.push_back({d1, d2, d3});
    fillRows("zuhe", rows);
    filterOut("zuhe", {2, 5, 9, 14, 20, 33}, "和值不在范围内");
    setLatestDraw(2004001, 3, 5, 4);
    g.PrizeCheckTable = "zuhe";
    GAganDj check;
    check.Form_Load();
    shoot(check, "gagandj.png");
    check.cmdQut_Click();

    std::vector<Bet> bets(rows.begin(), rows.end());
    writeGbkLines(printFilePath("tester"),
                  printFileLines(bets, 6, 2004001, QDateTime::currentDateTime()));
    frmPrint preview;
    shoot(preview, "frmprint.png");

    frmYk viewer;
    shoot(viewer, "frmyk.png");
}

}  // namespace
