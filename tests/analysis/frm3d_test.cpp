// frm3D as a user sees it: every position on its own lane at any number of draws, a single
// draw as three points, a dragged stretch of draws shown alone.
#include <QTest>

#include "analysis/digit_lanes_view.h"
#include "analysis/frm3d_charts.h"
#include "analysis_fixture.h"

namespace {

using Frm3DTest = AnalysisTest;

void showDraws(frm3D& window, const std::vector<FixtureDraw>& draws) {
    g.DrawCount = int16_t(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawTriple& d = draws[i].digits;
        g.DrawDigits[i + 1] = {draws[i].issue, d[0], d[1], d[2]};
    }
    window.Form_Load();
    window.show();
    QCoreApplication::processEvents();
}

// How much of the picture is painted in a position's colour, pale tints included (every
// other pixel each way is sample enough).
double shareOfColour(const QImage& image, QColor colour) {
    qint64 count = 0, looked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2, ++looked) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (pixel.hsvSaturationF() < 0.08) continue;  // white, greys, black
            if (std::abs(pixel.hsvHue() - colour.hsvHue()) <= 12) ++count;
        }
    return double(count) / looked;
}

TEST_F(Frm3DTest, EveryPositionShowsWithTheWholeHistory) {
    frm3D window;
    showDraws(window, readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    const QImage picture = window.grab().toImage();
    for (int p = 1; p <= 3; ++p)
        EXPECT_GT(shareOfColour(picture, DigitLanesView::positionColour(p)), 0.08) << p;
}

TEST_F(Frm3DTest, OneDrawShowsThreePoints) {
    frm3D window;
    showDraws(window, drawsOf({354}));
    const QImage picture = window.chart()->grab().toImage();
    const DigitLanesLayout layout = window.chart()->lanes();
    for (int p = 1; p <= 3; ++p) {
        const DigitLane& lane = layout.lanes[p - 1];
        ASSERT_EQ(lane.points.size(), 1);
        EXPECT_EQ(picture.pixelColor(lane.points[0].toPoint()), DigitLanesView::positionColour(p))
            << p;
    }
}

TEST_F(Frm3DTest, DraggingAlongALaneShowsTheDraggedDrawsAndARightClickAllAgain) {
    frm3D window;
    showDraws(window, readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    DigitLanesView* view = window.chart();
    const DigitLanesLayout all = view->lanes();
    for (const DigitLane& lane : {all.lanes[0], all.lanes[2]}) {  // the back and the front lane
        const int y = int(lane.bounds.center().y());
        const QPoint from(int(lane.points[1000].x()), y), to(int(lane.points[1049].x()), y);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        // Several draws share a pixel: the drag gets those under its pixels.
        const double perPixel = 4096 / lane.wall.boundingRect().width();
        EXPECT_NEAR(view->span().first, 1001, perPixel + 1) << lane.position;
        EXPECT_NEAR(view->span().last, 1050, perPixel + 1) << lane.position;
        EXPECT_FALSE(view->lanes().crowded);  // each draw a mark of its own again
        EXPECT_EQ(view->lanes().lanes[1].points.size(), view->span().count());

        QTest::mouseClick(view, Qt::LeftButton, {}, from);  // a click is no drag
        EXPECT_NEAR(view->span().count(), 50, 10);
        QTest::mouseClick(view, Qt::RightButton, {}, from);
        EXPECT_EQ(view->span(), (DrawSpan{1, 4096}));
    }
}

}  // namespace
