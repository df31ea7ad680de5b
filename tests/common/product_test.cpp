#include "common/product.h"

#include <gtest/gtest.h>

TEST(ProductVersion, LineJoinsMajorMinorAndRevision) {
    EXPECT_EQ(versionLine(2008, 10, 18), "版本 2008.10.18");
    // The build's version is read part by part, none dropped or swapped.
    EXPECT_EQ(programVersionLine(), QStringLiteral("版本 ") + QStringLiteral(LOTTO3D_VERSION));
}
