// The enlarged windows offscreen: frmBigt's static view and click animation, FrmBigb's
// overview, position charts and animations with their tag rows, FrmBigg's charts, and
// animations that stop when something else takes over.
#include <QPushButton>
#include <QTest>

#include "charts/frmbigb.h"
#include "charts/frmbigg.h"
#include "charts/frmbigt.h"
#include "charts_fixture.h"
#include "support/scripted_ui.h"

namespace {

// isVisibleTo asks whether a label would show if its parent did, so the result doesn't depend on
// the window being on screen.
std::vector<int> shownTags(const TagLabels& row) {
    std::vector<int> shown;
    for (int i = 0; i < int(row.size()); ++i)
        if (row[i]->isVisibleTo(row[i]->parentWidget())) shown.push_back(i);
    return shown;
}

// An empty chart counts as a failure here. all_of alone is true for an empty list and would let a
// chart that drew nothing pass.
bool allWidth(const ChartMarks& marks, int width) {
    return !marks.empty() && std::all_of(marks.begin(), marks.end(),
                                         [&](const ChartMark& m) { return m.width == width; });
}

bool hasColour(const ChartMarks& marks, QRgb colour) {
    return std::any_of(marks.begin(), marks.end(),
                       [&](const ChartMark& m) { return m.colour == colour; });
}

class EnlargedWindowsTest : public ChartsTest {
  protected:
    // The fixture is built before the test body and outlives the windows declared in it, so the
    // popup record is there for as long as a window can ask for a menu.
    ScriptedUi ui;
};

TEST_F(EnlargedWindowsTest, SumChartStaticViewAndAnimation) {
    // The cycle has three numbers, so draw 41 is element 40 % 3 = 1, the 999 whose digit sum is
    // the 27 expected on the last tag.
    setHistory(cycle(41, {123, 999, 456}));
    frmBigt window;
    window.show();
    ChartBox* box = window.Picture1();
    EXPECT_EQ(box->toolTip(), "单击鼠标绘制动态走势线");
    // 41 draws make 40 segments of four marks each. The animation leaves one line per segment, so
    // the count alone tells the two views apart.
    EXPECT_EQ(box->marks().size(), 160u);
    EXPECT_TRUE(hasColour(box->marks(), chart_colour::Green));
    EXPECT_EQ(shownTags(window.Label14()).size(), 41u);
    EXPECT_EQ(window.Label14()[40]->text(), "27") << "draw 41";
    EXPECT_EQ(window.Label14()[40]->userLeft(), 39);

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(window.animator().isRunning());
    EXPECT_TRUE(shownTags(window.Label14()).empty()) << "hidden while tracing";
    // finish() takes the trace straight to its end, so the test needn't wait for the timer. The
    // tags come back only then.
    window.animator().finish();
    EXPECT_FALSE(window.animator().isRunning());
    EXPECT_EQ(box->marks().size(), 40u);
    EXPECT_TRUE(allWidth(box->marks(), 2)) << "the thick line, no dots, no trend";
    EXPECT_EQ(shownTags(window.Label14()).size(), 41u);

    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_EQ(ui.popupsShown, QStringList{"mnuPt"});
    EXPECT_FALSE(window.animator().isRunning()) << "the right button does not animate";

    // Called directly, so the check doesn't depend on the platform activating the window.
    window.Form_Activate();
    EXPECT_EQ(box->marks().size(), 160u) << "activation brings the static view back";
}

TEST_F(EnlargedWindowsTest, SumChartEmptyHistory) {
    setHistory({});
    frmBigt window;
    window.show();
    EXPECT_TRUE(window.Picture1()->marks().empty());
    EXPECT_TRUE(shownTags(window.Label14()).empty());
    QTest::mouseClick(&window, Qt::MiddleButton);
    // There is no segment to trace, so finishing must leave both the chart and the tag row empty.
    window.animator().finish();
    EXPECT_TRUE(window.Picture1()->marks().empty());
    EXPECT_TRUE(shownTags(window.Label14()).empty());
}

TEST_F(EnlargedWindowsTest, TagClicksDoNothing) {
    setHistory({123, 456});
    frmBigt window;
    window.show();
    // Tag 1 is used because with two draws tag 0 is hidden. A tag takes the click itself: it
    // neither starts the trace nor opens the menu of the box.
    QTest::mouseClick(window.Label14()[1], Qt::LeftButton);
    QTest::mouseClick(window.Label14()[1], Qt::RightButton);
    EXPECT_FALSE(window.animator().isRunning());
    EXPECT_TRUE(ui.popupsShown.isEmpty());
}

TEST_F(EnlargedWindowsTest, DigitWindowOverviewAndPositionChart) {
    setHistory({309, 540, 781});
    FrmBigb window;
    // The means and the longer title are checked before show(), because showing the window
    // replaces that title with the short one. Both mean arrays are indexed by position from 1.
    EXPECT_EQ(window.SampleMean[1], 5);
    EXPECT_EQ(window.IdealMean[2], 4.5f);
    EXPECT_TRUE(window.windowTitle().startsWith("历史号码各位走势观察放大图(单独位观察时"));
    window.show();
    EXPECT_EQ(window.windowTitle(), "历史号码各位走势观察放大图");
    // Each position fills its own row with three tags, and the fourth row stays hidden.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(shownTags(window.tagRow(row)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(shownTags(window.tagRow(4)).empty());
    EXPECT_EQ(window.tagRow(2)[2]->text(), "4");

    window.findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(window.windowTitle().startsWith("历史号码第二位走势观察放大图"));
    EXPECT_EQ(shownTags(window.tagRow(1)), (std::vector<int>{1, 2, 3}));
    // Draw 3 is 781. The overview had left its first digit, 7, in this row, so an 8 proves that
    // the row was filled again for position 2.
    EXPECT_EQ(window.tagRow(1)[3]->text(), "8") << "position 2 in the first row";
    EXPECT_EQ(window.tagRow(1)[1]->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(shownTags(window.tagRow(2)).empty());
    EXPECT_TRUE(hasColour(window.Picture1()->marks(), chart_colour::Red));
    EXPECT_TRUE(hasColour(window.Picture1()->marks(), chart_colour::Yellow));
    // Repeating a command must replace the marks. If they were appended, the list would grow and
    // the comparison would fail.
    const ChartMarks chart = window.Picture1()->marks();
    window.Command2_Click();
    EXPECT_EQ(window.Picture1()->marks(), chart) << "the same chart again";
}

TEST_F(EnlargedWindowsTest, DigitAnimationShowsItsOwnPositionsTags) {
    setHistory({309, 540, 781});
    FrmBigb window;
    window.show();
    window.Command2_Click();  // leaves position 2's digits in the first row
    window.findChild<QPushButton*>("Command11")->click();
    // The busy cursor lasts as long as the trace and must be gone once it ends.
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    window.animator().finish();
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(shownTags(window.tagRow(1)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(window.tagRow(1)[3]->text(), "7") << "position 1's digit, not position 2's";
    EXPECT_TRUE(shownTags(window.tagRow(2)).empty());
    EXPECT_TRUE(allWidth(window.Picture1()->marks(), 2));

    window.Command13_Click();
    EXPECT_TRUE(window.animator().isRunning());
    // Green belongs to the trend line, which the trace doesn't draw, so finding it shows that the
    // static chart has taken over.
    window.Command1_Click();
    EXPECT_FALSE(window.animator().isRunning()) << "a new command ends the animation";
    EXPECT_TRUE(hasColour(window.Picture1()->marks(), chart_colour::Green));
}

TEST_F(EnlargedWindowsTest, DeviationWindowDrawsOnlyOnCommand) {
    // With 45 draws the box starts at draw 5. Odd draws are 905 and even draws 450, so the first
    // two tags come from the digits 9 and 4.
    setHistory(cycle(45, {905, 450}));
    FrmBigg window;
    window.show();
    EXPECT_TRUE(window.Picture1()->marks().empty());
    EXPECT_TRUE(shownTags(window.Label14()).empty());

    window.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(window.Picture1()->marks().size(), 160u);
    EXPECT_EQ(shownTags(window.Label14()).size(), 41u);
    EXPECT_EQ(window.Label14()[0]->text(), "4.5") << "draw 5: digit 9";
    EXPECT_EQ(window.Label14()[1]->text(), "-0.5");
    const ChartMarks chart = window.Picture1()->marks();
    window.Form_Activate();
    EXPECT_EQ(window.Picture1()->marks(), chart) << "activation keeps the chart";

    window.findChild<QPushButton*>("Command13")->click();
    EXPECT_TRUE(shownTags(window.Label14()).empty());
    // Stops part way through the trace, so that close() meets an animation that is still running.
    window.animator().advanceTo(1000);
    EXPECT_TRUE(window.animator().isRunning());
    window.close();
    EXPECT_FALSE(window.animator().isRunning()) << "closing stops the timer";
}

TEST_F(EnlargedWindowsTest, DeviationAnimationEndsWithTags) {
    setHistory({905, 450});
    FrmBigg window;
    window.show();
    // Position 2 has the digits 0 and 5, so the deviations are -4.5 and 0.5. On the scale 4.5 -
    // value that is one thick line from y 9 to y 4.
    window.Command12_Click();
    window.animator().finish();
    EXPECT_EQ(shownTags(window.Label14()), (std::vector<int>{1, 2}));
    EXPECT_EQ(window.Label14()[2]->text(), "0.5");
    EXPECT_EQ(window.Picture1()->marks(),
              (ChartMarks{lineMark({0, 9}, {1, 4}, chart_colour::Blue, 2)}));
}

}  // namespace
