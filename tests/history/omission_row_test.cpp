// The omission counts of Ylqs: which column holds which digit at which position, and what a
// stored value that is no count reads as.
#include "history/omission_row.h"

#include "history/draw_store.h"
#include "history_fixture.h"

namespace {

class OmissionRow : public HistoryFixture {
  protected:
    // One row holding count 10p + d for digit d at position p.
    OmissionState storeNumberedRow() {
        OmissionState state{};
        for (int d = 0; d <= 9; ++d)
            for (int p = 1; p <= 3; ++p) state[d][p] = static_cast<int16_t>(10 * p + d);
        DrawRowWriter(history()).writeYlqs(2004001, state);
        return state;
    }
};

// ylqs<10p+d> holds digit d at position p: as the writer stores it, read by name, and as the
// reader gives it back.
TEST_F(OmissionRow, ColumnNamesPositionThenDigit) {
    const OmissionState state = storeNumberedRow();
    for (int k = 10; k <= 39; ++k)
        EXPECT_EQ(history().scalar(QStringLiteral("SELECT ylqs%1 FROM Ylqs").arg(k)).toInt(), k);
    const std::optional<OmissionCounts> counts = lastOmissionCounts(history());
    ASSERT_TRUE(counts);
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) EXPECT_EQ((*counts)[p][d], 10 * p + d) << p << d;
    EXPECT_EQ(omissionState(*counts), state);
}

// A count that is NULL or no number is missing: the row then gives no omission state, or one
// with 0 there; the columns beside it read as stored.
TEST_F(OmissionRow, ValuesThatAreNoCount) {
    struct Case {
        const char* stored;
        std::optional<int> count;
    };
    const Case cases[] = {{"7", 7},
                          {"'12'", 12},
                          {"3.0", 3},
                          {"NULL", std::nullopt},
                          {"'x'", std::nullopt},
                          {"''", std::nullopt}};
    storeNumberedRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        history().exec(QStringLiteral("UPDATE Ylqs SET ylqs25 = %1").arg(c.stored));
        const OmissionCounts counts = *lastOmissionCounts(history());
        EXPECT_EQ(counts[2][5], c.count);
        EXPECT_EQ(counts[2][4], 24);
        EXPECT_EQ(counts[2][6], 26);
        EXPECT_EQ(omissionState(counts).has_value(), c.count.has_value());
        EXPECT_EQ(omissionStateWithZeros(counts)[5][2], c.count.value_or(0));
    }
}

// A database altered by hand: a column Ylqs lacks is a missing count to every reader of a row,
// which reads the others as stored, whatever case the table spells their names in.
TEST_F(OmissionRow, AColumnTheTableLacksIsAMissingCount) {
    storeNumberedRow();
    history().exec(QStringLiteral("ALTER TABLE Ylqs DROP COLUMN ylqs25"));
    history().exec(QStringLiteral("ALTER TABLE Ylqs RENAME COLUMN ylqs24 TO YLQS24"));
    const struct {
        const char* reader;
        std::optional<OmissionCounts> counts;
    } cases[] = {
        {"the last row", lastOmissionCounts(history())},
        {"the row of draw 1", omissionCountsOfDraw(history(), 1)},
        {"the row of an issue", latestOmissionCountsOfIssue(history(), 2004001)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reader);
        ASSERT_TRUE(test.counts);
        for (int p = 1; p <= 3; ++p)
            for (int d = 0; d <= 9; ++d)
                EXPECT_EQ((*test.counts)[p][d],
                          p == 2 && d == 5 ? std::nullopt : std::optional<int>(10 * p + d))
                    << p << d;
    }
}

}  // namespace
