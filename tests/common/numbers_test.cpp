/*
 * Table-driven checks of reading and writing numbers. Strict parsing into 16 or 32 bits gives
 * nullopt for text it rejects, while lenient parsing falls back to 0. The last test joins both
 * directions: what the two writers produce goes through leadingNumber and must come back as the
 * expected double.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, StrictWholeNumbersRoundHalvesToEven) {
    struct Case {
        const char* text;
        std::optional<int16_t> expected;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 32767.5 would become 32768,
    // one past the int16_t maximum, hence nullopt. Blanks may surround a number but not split it.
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
    // Rounding halves upward would give 100001 here.
    EXPECT_EQ(toInt32(QStringLiteral("100000.5")), 100000);
}

TEST(Numbers, LenientLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // A blank between digits is skipped, so "1 2" reads as 12, which toInt16 refuses. A second
    // point, a comma or a letter ends the number.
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
    // Fifteen significant digits: two before the point, thirteen after.
    EXPECT_EQ(generalNumber(100.0 / 3), "33.3333333333333");
    EXPECT_EQ(generalNumber(12.5), "12.5");
    EXPECT_EQ(generalNumber(0), "0");
    EXPECT_EQ(twipsToPixels(1500), 100);
}

// Every number written into a box or a reason is plain decimal and reads back as written.
TEST(Numbers, WrittenNumbersReadBackWhole) {
    struct Case {
        double value;
        const char* general;  // "" where the text is too long to spell out here
    };
    const Case cases[] = {
        {1.19209289106692e-08, "0.0000000119209289106692"},
        {-1.19209289106692e-08, "-0.0000000119209289106692"},
        {1e-300, ""},
        {123456789012345e10, "1234567890123450000000000"},
        {-4.5e20, "-450000000000000000000"},
        {1.7976931348623e308, ""},
        {11.5099999904633, "11.5099999904633"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {100.0 / 3, "33.3333333333333"},
        {3, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // generalNumber keeps 15 significant digits, so its text is compared with the value
        // rounded that way; shortestDecimal must return the exact double.
        const double rounded = QString::number(c.value, 'g', 15).toDouble();
        const std::pair<QString, double> written[] = {{shortestDecimal(c.value), c.value},
                                                      {generalNumber(c.value), rounded}};
        for (const auto& [text, value] : written) {
            EXPECT_FALSE(text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')));
            EXPECT_EQ(leadingNumber(text), value) << text.toStdString();
        }
        if (*c.general) {
            EXPECT_EQ(generalNumber(c.value).toStdString(), c.general);
        }
    }
}
