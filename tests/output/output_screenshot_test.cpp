// Pictures of the prize check, the report viewer and the print preview, for looking at the
// layout on a real screen (see support/screenshots.h): tests/test_output
//   --gtest_filter='OutputScreenshot*'
#include "output/frmprint.h"
#include "output/frmyk.h"
#include "output/gagandj.h"
#include "output/print_list.h"
#include "output/prize_report.h"
#include "output_fixture.h"
#include "support/screenshots.h"

namespace {

class OutputScreenshot : public OutputTest {
  public:
    void SetUp() override {
        SKIP_UNLESS_SCREENSHOTS();
        OutputTest::SetUp();
    }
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
    saveScreenshot(check, "gagandj.png");
    check.cmdQut_Click();

    std::vector<Bet> bets(rows.begin(), rows.end());
    writeGbkLines(printFilePath("tester"),
                  printFileLines(bets, 6, 2004001, QDateTime::currentDateTime()));
    frmPrint preview;
    saveScreenshot(preview, "frmprint.png");

    frmYk viewer;
    saveScreenshot(viewer, "frmyk.png");
}

}  // namespace
