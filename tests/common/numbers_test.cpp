#include "common/numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, StrictWholeNumbersRoundHalvesToEven) {
    struct Case {
        const char* text;
        std::optional<int16_t> expected;
    };
    const Case cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {" 12 ", 12},
        {"0", 0},
        {"32767", 32767},
        {"32767.5", std::nullopt},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(toInt16(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(toInt32(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(toInt32(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(toInt32(QStringLiteral("100000.5")), 100000);
}

TEST(Numbers, LenientLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"1 2", 12}, {"2.5.1", 2.5}, {"", 0},   {" ", 0},     {"abc", 0}, {"7abc", 7},
        {"-3", -3},  {".5", 0.5},    {"1.", 1}, {"0012", 12}, {"1,5", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Numbers, DisplayForms) {
    EXPECT_EQ(shortestDecimal(3), "3");
    EXPECT_EQ(shortestDecimal(2.5), "2.5");
    EXPECT_EQ(shortestDecimal(0), "0");
    EXPECT_EQ(shortestDecimal(-0.25), "-0.25");
    EXPECT_EQ(shortestDecimal(100000), "100000");
    EXPECT_EQ(shortestDecimal(123456789.5), "123456789.5");
    EXPECT_EQ(shortestDecimal(0.0001), "0.0001");
    EXPECT_EQ(generalNumber(100.0 / 3), "33.3333333333333");
    EXPECT_EQ(generalNumber(12.5), "12.5");
    EXPECT_EQ(generalNumber(0), "0");
    EXPECT_EQ(twipsToPixels(1500), 100);
}
