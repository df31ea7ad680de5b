// The bound statistics over the draws after a start index: the list of the most frequent
// values with its scratch table, the range and the mean band, and the box routines.
#include "workbench/conditions/bound_statistics.h"

#include <QLineEdit>

#include "conditions_fixture.h"
#include "workbench/conditions/bound_fill.h"

namespace {

// Opens the history before each test, so the statistics run against a real fig table that is empty
// until addDraws fills it.
class Bounds : public ConditionsTest {
  protected:
    void SetUp() override {
        ConditionsTest::SetUp();
        openHistory();
    }
    // Reads the scratch table in rowid order, so a test compares the order in which the fill
    // inserted its rows as well as the counts.
    std::vector<std::pair<int, int>> scratch() {
        std::vector<std::pair<int, int>> rows;
        QSqlQuery q = g.dbHistory->exec("SELECT [Number],[gailv] FROM [CsGailvtmp] ORDER BY rowid");
        while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toInt()});
        return rows;
    }
    Database& history() { return *g.dbHistory; }
};

TEST_F(Bounds, MostFrequentFirstTiesAscendingAndAbsentValuesLast) {
    // 12 occurs three times, 15 twice and 9 once, which gives the order of the list. Asked for 5
    // values, it goes on with 10 and 11, which never occurred, in ascending order.
    addDraws("Sumnum", {12, 15, 12, 9, 12, 15});
    EXPECT_EQ(topValues(history(), 3, "Sumnum", 0), " 12 15 9 ");
    // The table has a row for each whole number from the smallest value to the largest, with 0 for
    // those not drawn. That is why a count of 100 lists just 7 values.
    const std::vector<std::pair<int, int>> expected = {{9, 1},  {10, 0}, {11, 0}, {12, 3},
                                                       {13, 0}, {14, 0}, {15, 2}};
    EXPECT_EQ(scratch(), expected);
    EXPECT_EQ(topValues(history(), 5, "Sumnum", 0), " 12 15 9 10 11 ");
    EXPECT_EQ(topValues(history(), 100, "Sumnum", 0), " 12 15 9 10 11 13 14 ");
    EXPECT_EQ(topValues(history(), 0, "Sumnum", 0), " ");
    EXPECT_EQ(topValues(history(), -2, "Sumnum", 0), " ");
    // The last three draws: 9, 12, 15 once each.
    EXPECT_EQ(topValues(history(), 2, "sumnum", 3), " 9 12 ");
}

TEST_F(Bounds, ARebuiltScratchTableNeverMixesInAnEarlierFill) {
    addDraws("Sumnum", {12, 15});
    addDraws("Bignum", {2, 2});
    topValues(history(), 3, "Sumnum", 0);
    // Asks for 3 values where one exists: rows left from the Sumnum fill, 12 to 15, would show up
    // in the free places.
    EXPECT_EQ(topValues(history(), 3, "Bignum", 0), " 2 ");
    EXPECT_EQ(scratch(), (std::vector<std::pair<int, int>>{{2, 2}}));
}

// Two results mean nothing found: the list is a single blank, while the bounds are an empty
// optional. An unknown column name takes the same way out and never runs as SQL.
TEST_F(Bounds, NoDrawInTheStretchOrAnUnknownColumnGivesNothing) {
    EXPECT_EQ(topValues(history(), 3, "Sumnum", 0), " ");
    EXPECT_TRUE(scratch().empty());
    EXPECT_FALSE(columnBounds(history(), false, "Sumnum", 0, 100));
    addDraws("Sumnum", {12, 15});
    EXPECT_FALSE(columnBounds(history(), false, "Sumnum", 2, 100));  // after the last draw
    EXPECT_FALSE(columnBounds(history(), false, "Idx]; DROP TABLE fig; --", 0, 100));
    EXPECT_EQ(topValues(history(), 3, "Sumnum] FROM fig; --", 0), " ");
    EXPECT_TRUE(g.dbHistory->hasTable("fig"));
}

TEST_F(Bounds, RangeAndMeanBand) {
    addDraws("intZfnum", {12, 15, 12, 9, 12, 15});
    struct Case {
        bool band;
        std::optional<int16_t> percent;
        const char* low;
        const char* high;
    };
    // The mean is 75 / 6 = 12.5 and the spread 15 - 9 = 6. The band reaches h = 6 / 200 x percent
    // to both sides: 100 gives 3, so 9.5 to 15.5, and 50 gives 1.5, so 11 to 14. Without a
    // percentage h is 0. The range ignores the percentage.
    const std::vector<Case> cases = {
        {false, 100, "9", "15"},
        {true, 100, "9.5", "15.5"},
        {true, 50, "11", "14"},
        {true, 0, "12.5", "12.5"},
        {true, 33, "11.5099999904633", "13.4900000095367"},  // h kept in single precision
        {true, std::nullopt, "12.5", "12.5"},
    };
    for (const Case& c : cases) {
        const auto bounds = columnBounds(history(), c.band, "intzfnum", 0, c.percent);
        ASSERT_TRUE(bounds);
        EXPECT_EQ(bounds->low, c.low);
        EXPECT_EQ(bounds->high, c.high);
    }
    // Every draw for a start index at or below 0.
    EXPECT_EQ(columnBounds(history(), false, "intZfnum", -130, {})->low, "9");
}

TEST_F(Bounds, BoxRoutinesWriteOnlyWhenThereIsSomethingAndTheLowBoxIsEnabled) {
    QLineEdit low("0"), high("9"), list("old");
    FillColumnRange(history(), false, low, high, "Bignum", 0, 100);
    EXPECT_EQ(low.text() + "|" + high.text(), "0|9");  // no draw: the boxes keep their texts
    addDraws("Bignum", {1, 3, 1});
    // The low box alone decides for both: while it is disabled, the high box keeps its text too.
    low.setEnabled(false);
    FillColumnRange(history(), false, low, high, "Bignum", 0, 100);
    EXPECT_EQ(low.text() + "|" + high.text(), "0|9");
    low.setEnabled(true);
    FillColumnRange(history(), false, low, high, "Bignum", 0, 100);
    EXPECT_EQ(low.text() + "|" + high.text(), "1|3");
    ScratchWrites writes(history());
    FillTopValues(history(), 3, list, "Bignum", 0, writes);
    writes.finish();
    // 1 was drawn twice and 3 once; the third place goes to 2, which lies between them but was not
    // drawn.
    EXPECT_EQ(list.text(), " 1 3 2 ");
    EXPECT_EQ(scratch(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 0}, {3, 1}}));
}

// Blanks inside a number are dropped, halves round to the even neighbour (2.5 to 2, 3.5 to 4), and
// text after the digits is ignored. A count above 32767 gives no value. Empty text is a count of 0
// but no percentage at all.
TEST(NumberRules, CountsAndPercentages) {
    EXPECT_EQ(listCount("1 5"), 15);
    EXPECT_EQ(listCount("2.5"), 2);
    EXPECT_EQ(listCount("3.5"), 4);
    EXPECT_EQ(listCount(""), 0);
    EXPECT_EQ(listCount("7abc"), 7);
    EXPECT_EQ(listCount("32767"), 32767);
    EXPECT_FALSE(listCount("32768"));
    EXPECT_EQ(bandPercent("05"), 5);
    EXPECT_FALSE(bandPercent(""));
    EXPECT_FALSE(bandPercent("abc"));
}

}  // namespace
