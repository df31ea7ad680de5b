// The fortune index, its level word, the date reading and the order of a drawing's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fortune/fortune_index.h"
#include "fortune/fortune_run.h"

namespace {

// Checks the arithmetic that leads from a day count to an index and a level word, with no window
// involved. Two dates give a day count, the count gives one value for each of three cycles (23, 28
// and 33 days), the weights of a buyer type combine these into F, and 400 - F supplies both the
// index and the word. The last two tests turn to the reading of date texts and to runFortune,
// which joins reading, comparing and charting. The tests share no state, so their order does not
// matter.
BuyerWeights weightsOf(int type) { return buyerWeights(type).value(); }

QDate date(const char* text) { return QDate::fromString(QString::fromLatin1(text), Qt::ISODate); }

}  // namespace

TEST(FortuneIndex, WorkedExampleForEveryBuyerType) {
    const int32_t days = static_cast<int32_t>(date("1970-01-01").daysTo(date("2008-10-18")));
    // Everything below hangs on this count, so a wrong one ends the test. 14170 leaves 2 after
    // division by 23, 2 by 28 and 13 by 33, the three phases expected in the loop.
    ASSERT_EQ(days, 14170);
    const struct {
        int type;
        // For type 1, F = 28 + 2 * 24.0208 + 19.0920 = 95.1336, and 400 - F = 304.8664 gives
        // 304866. Type 4 comes to about 305182.9 and still gives 305182, because the fraction is
        // cut off, not rounded.
        int32_t index;
    } cases[] = {{1, 304866}, {2, 309795}, {3, 300887}, {4, 305182}};
    for (const auto& c : cases) {
        const FortuneChart chart = fortuneChart(days, weightsOf(c.type));
        EXPECT_EQ(chart.index, c.index) << c.type;
        EXPECT_EQ(chart.level, "较高") << c.type;
        EXPECT_EQ(chart.phase23, 2);
        EXPECT_EQ(chart.phase28, 2);
        EXPECT_EQ(chart.phase33, 13);
        // Fatal on purpose: the lines after it index the curve.
        ASSERT_EQ(chart.curve.size(), static_cast<size_t>(kChartDays));
        EXPECT_EQ(chart.curve[0].y28, 28);
        EXPECT_NEAR(chart.curve[0].y23, 24.0208, 5e-5);
        EXPECT_NEAR(chart.curve[0].y33, 19.0920, 5e-5);
    }
}

TEST(FortuneIndex, WeightsOfTheFourTypesAndNoOther) {
    const struct {
        int type;
        // Each row adds up to 4. With cycle values between 0 and 100 this keeps F between 0 and
        // 400, whichever type is chosen.
        float w28, w23, w33;
    } cases[] = {{1, 1, 2, 1}, {2, 1, 1, 2}, {3, 2, 1, 1}, {4, 1.3333334f, 1.3333334f, 1.3333334f}};
    for (const auto& c : cases) {
        const BuyerWeights w = weightsOf(c.type);
        EXPECT_EQ(w.w28, c.w28) << c.type;
        EXPECT_EQ(w.w23, c.w23) << c.type;
        EXPECT_EQ(w.w33, c.w33) << c.type;
    }
    for (int type : {0, 5, -1, 7}) EXPECT_FALSE(buyerWeights(type)) << type;
}

TEST(FortuneIndex, BirthdayItselfIsTheMiddleOfEveryCycle) {
    for (int type = 1; type <= 4; ++type) {
        const FortuneChart chart = fortuneChart(0, weightsOf(type));
        EXPECT_EQ(chart.curve[0].y28, 50);
        EXPECT_FLOAT_EQ(chart.curve[0].y23, 50);
        EXPECT_FLOAT_EQ(chart.curve[0].y33, 50);
        // Four weight units times the middle value 50 make F = 200, so 400 - 200 gives 200000 for
        // each type, even though the types weigh the cycles differently.
        EXPECT_EQ(chart.index, 200000) << type;
        EXPECT_EQ(chart.level, "一般") << type;
    }
}

TEST(FortuneIndex, CurveRunsFromTheDateInForceOverTheNextYear) {
    // Day i of a chart is day 0 of the chart i days later.
    const BuyerWeights w = weightsOf(1);
    const FortuneChart chart = fortuneChart(1000, w);
    // Offset 29 lies past a full turn of the 23-day and 28-day cycles, and 360 is the offset of
    // the last date label in the window.
    for (int i : {1, 29, 360}) {
        const FortuneDay later = fortuneChart(1000 + i, w).curve[0];
        EXPECT_EQ(chart.curve[i].y28, later.y28);
        // Exact comparison of floats: each day has to come from its own whole day number. A curve
        // built by adding up steps would gather rounding errors and differ here.
        EXPECT_EQ(chart.curve[i].F, later.F);
    }
    // The 28-day value enters F rounded, the curve itself is not.
    EXPECT_EQ(chart.curve[3].y28, static_cast<int16_t>(std::nearbyint(cycleCurve(1003, 28))));
    EXPECT_NE(cycleCurve(1003, 28), chart.curve[3].y28);
}

TEST(FortuneIndex, EveryPhaseOfEveryTypeStaysInsideTheScale) {
    // 23 * 28 * 33 days cover every combination of the three phases.
    for (int type = 1; type <= 4; ++type) {
        const BuyerWeights w = weightsOf(type);
        // 23, 28 and 33 share no common factor, so the triple of phases repeats only after 21252
        // days, and a longer range would add nothing new.
        for (int32_t days = 0; days < 23 * 28 * 33; ++days) {
            const float F = fortuneDay(days, w).F;
            ASSERT_TRUE(F > 0.0f && F < 400.0f) << type << " " << days;
            // Not implied by the range check above: an F below about 0.000015 is greater than 0,
            // yet 400.0f - F would round to exactly 400 and get the word for values off the scale.
            ASSERT_NE(FortuneLevel(400.0f - F), "千载难逢") << type << " " << days;
        }
    }
}

TEST(FortuneIndex, LevelWordsAndTheirBounds) {
    // The largest floats below the two bounds. They show that a bound belongs to the band above
    // it: 80 is already "较低", the float just before it still "很低".
    const float below80 = std::nextafter(80.0f, 0.0f);
    const float below400 = std::nextafter(400.0f, 0.0f);
    const struct {
        float v;
        const char* word;
    } cases[] = {
        {0, "很低"},        {below80, "很低"},
        {80, "较低"},       {159.99f, "较低"},
        {160, "一般"},      {240, "较高"},
        {320, "很好"},      {below400, "很好"},
        {400, "千载难逢"},  {-0.001f, "千载难逢"},
        {1e9f, "千载难逢"}, {std::numeric_limits<float>::quiet_NaN(), "千载难逢"},
    };
    // The word "千载难逢" is the catch-all for 400 and more, negative values and NaN. NaN fails any
    // ordered comparison, so it must not end up in one of the five bands.
    for (const auto& c : cases) EXPECT_EQ(FortuneLevel(c.v), QString::fromUtf8(c.word)) << c.v;
}

TEST(FortuneIndex, IndexIsTheWholeThousandthsBelow) {
    EXPECT_EQ(fortuneIndex(0), 400000);
    EXPECT_EQ(fortuneIndex(400), 0);
    EXPECT_EQ(fortuneIndex(95.1336f), 304866);
    EXPECT_EQ(fortuneIndex(399.9999f), 0);  // never rounded up to the next thousandth
}

TEST(FortuneDates, AcceptedAndRefusedTexts) {
    // The year comes first and separators are required. Two-digit years turn at 30: 29 is read as
    // 2029, 30 as 1930. The day must exist, so 2000-02-29 passes while 1900-02-29 does not.
    const struct {
        const char* text;
        const char* date;  // "" when refused
    } cases[] = {
        {"2008-10-18", "2008-10-18"},
        {" 2008-1-8 ", "2008-01-08"},
        {"2008/10/18", "2008-10-18"},
        {"2008.10.18", "2008-10-18"},
        {"2008年10月18日", "2008-10-18"},
        {"08-10-18", "2008-10-18"},
        {"29-12-31", "2029-12-31"},
        {"30-01-01", "1930-01-01"},
        {"1970-01-01", "1970-01-01"},
        {"2000-02-29", "2000-02-29"},
        {"", ""},
        {"abc", ""},
        {"2008-02-30", ""},
        {"2008-13-01", ""},
        {"1900-02-29", ""},
        {"2008-10", ""},
        {"20081018", ""},
        {"2008-10-18x", ""},
        {"0000-01-01", ""},
        {"-2008-10-18", ""},
        {"10/18/2008", ""},
    };
    for (const auto& c : cases) {
        const auto read = readFortuneDate(QString::fromUtf8(c.text));
        if (*c.date == '\0') {
            EXPECT_FALSE(read) << c.text;
        } else {
            ASSERT_TRUE(read) << c.text;
            EXPECT_EQ(fortuneDateText(*read), c.date) << c.text;
        }
    }
}

TEST(FortuneRunOrder, DateIsReadBeforeTheBirthdayAndMayNotPrecedeIt) {
    const BuyerWeights w = weightsOf(4);
    const struct {
        const char* date;
        const char* birth;
        FortuneStatus status;
        // These tell how far a run got. A bad date leaves both unset, as the birthday is then not
        // looked at; a bad birthday leaves the date set; EarlyDate needs both to compare them.
        bool dateRead, birthRead;
    } cases[] = {
        {"2008-10-18", "1970-01-01", FortuneStatus::Drawn, true, true},
        {"2008-10-18", "2008-10-18", FortuneStatus::Drawn, true, true},
        {"2008-10-18", "2008-10-19", FortuneStatus::EarlyDate, true, true},
        {"2008-10-18", "", FortuneStatus::BadDate, true, false},
        {"", "1970-01-01", FortuneStatus::BadDate, false, false},
        {"2008-10-32", "1970-01-01", FortuneStatus::BadDate, false, false},
    };
    for (const auto& c : cases) {
        const FortuneRun run = runFortune(c.date, c.birth, w);
        EXPECT_EQ(run.status, c.status) << c.date << " " << c.birth;
        EXPECT_EQ(run.dateInForce.has_value(), c.dateRead) << c.date << " " << c.birth;
        EXPECT_EQ(run.birthday.has_value(), c.birthRead) << c.date << " " << c.birth;
    }
    const FortuneRun drawn = runFortune("2008-10-18", "1970-01-01", w);
    EXPECT_EQ(drawn.chart.days, 14170);
    EXPECT_EQ(drawn.chart.index, 305182);
}
