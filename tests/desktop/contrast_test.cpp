// The contrast the colour tests measure, on pairs whose WCAG 2 ratio is known.
#include "support/contrast.h"

#include <gtest/gtest.h>

TEST(ContrastRatio, KnownPairsInEitherOrder) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.478},  // just short of readable
        {QColor(0, 0, 128), Qt::white, 16.01},
        {QColor(0, 255, 0), Qt::black, 15.304},
        {LightHighlight::kLightBlue, QColor(0, 255, 0), 2.689},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.001) << qPrintable(c.a.name());
        EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.001) << qPrintable(c.a.name());
    }
}
