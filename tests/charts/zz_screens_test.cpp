// Screenshots of the chart windows on the 4096-draw history, for looking at them by eye (see
// support/screenshots.h): tests/test_charts --gtest_filter='ChartScreens*'
#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/frmbigt.h"
#include "charts/small_multiple_window.h"
#include "charts_fixture.h"
#include "support/history_fixture.h"
#include "support/screenshots.h"

namespace {

// The name becomes part of the file name, so each shot in a run needs its own or it would replace
// an earlier picture.
void shot(QWidget& window, const QString& name) {
    saveScreenshot(window, QStringLiteral("charts_%1.png").arg(name), 100);
}

TEST(ChartScreens, Screens) {
    // Comes first, so that an ordinary run doesn't read the whole history for nothing.
    SKIP_UNLESS_SCREENSHOTS();
    std::vector<int> numbers;
    for (const FixtureDraw& d : readFixtureDraws(history4096(LOTTO3D_FIXTURES)))
        numbers.push_back(d.digits[0] * 100 + d.digits[1] * 10 + d.digits[2]);
    setHistory(numbers);
    for (const SmallMultipleDesign& design : smallMultipleDesigns()) {
        SmallMultipleWindow window(design);
        shot(window, design.name);
    }
    {
        frmBigt window;
        shot(window, "frmBigt");
        window.Form_MouseUp(Qt::LeftButton, {});
        // Stops part way, so the picture shows an unfinished line. finish() below then completes
        // the same trace.
        window.animator().advanceTo(1010);
        shot(window, "frmBigt_tracing");
        window.animator().finish();
        shot(window, "frmBigt_animated");
    }
    {
        FrmBigb window;
        shot(window, "FrmBigb");
        window.Command1_Click();
        shot(window, "FrmBigb_position1");
        window.Command12_Click();
        window.animator().finish();
        shot(window, "FrmBigb_animated2");
    }
    {
        FrmBigg window;
        // This window draws nothing until a command is given, so the first picture shows the bare
        // box.
        shot(window, "FrmBigg_empty");
        window.Command3_Click();
        shot(window, "FrmBigg_position3");
        window.Command11_Click();
        window.animator().finish();
        shot(window, "FrmBigg_animated1");
    }
    {
        // Five draws leave most of the box free and tag 0 hidden. The windows must be created
        // after this call to show the new history.
        setHistory({123, 456, 789, 55, 901});
        FrmBigb window;
        shot(window, "FrmBigb_five");
        frmBigt sums;
        shot(sums, "frmBigt_five");
    }
}

}  // namespace
