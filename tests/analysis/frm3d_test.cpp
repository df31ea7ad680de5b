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

TEST_F(Frm3DTest, DraggingShowsTheDraggedDrawsAndARightClickAllAgain) {
    frm3D window;
    showDraws(window, readFixtureDraws(history4096(LOTTO3D_FIXTURES)));
    DigitLanesView* view = window.chart();
    const DigitLanesLayout all = view->lanes();
    const QList<QPointF>& front = all.lanes[2].points;
    const QPoint from(front[1000].toPoint().x(), 50), to(front[1049].toPoint().x(), 80);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    // Draws are 0.2 px apart: the drag gets the draws under its pixels.
    EXPECT_NEAR(view->span().first, 1001, 5);
    EXPECT_NEAR(view->span().last, 1050, 5);
    EXPECT_FALSE(view->lanes().crowded);  // each draw a mark of its own again
    EXPECT_EQ(view->lanes().lanes[0].points.size(), view->span().count());

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(300, 100));  // a click is no drag
    EXPECT_NEAR(view->span().count(), 50, 10);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(300, 100));
    EXPECT_EQ(view->span(), (DrawSpan{1, 4096}));
}

}  // namespace
