// Scoring a combination table against the latest draw: hit lengths, prizes, the work
// columns rebuilt at every check, totals, lists, pages and the tables allowed.
#include "output/prize_check.h"

#include <QSqlQuery>

#include "output_fixture.h"

namespace {

// Scores small number tables held in a database and reads the result columns back with SQL. The
// fixture fills zuhe or zuheMoban, scorePrizeTable() writes hit length and prize into jiben and
// jing, and totals, lists and pages are then read from the scored rows, so filling and scoring
// come first. The idx values in the expectations follow the order in which the rows were filled,
// starting at 1. The page text test at the end is plain calculation and needs no database.
class PrizeCheckTest : public OutputTest {
  public:
    // idx -> (jiben, jing) with NULL jing as -1.
    std::map<int, std::pair<int, int>> scores(const QString& table) {
        // The map is keyed by idx, so the query needs no ORDER BY. NULL becomes -1 because toInt()
        // on NULL would give 0, which would look like a prize of 0.
        std::map<int, std::pair<int, int>> result;
        QSqlQuery q = db().exec(QString("SELECT [idx],[jiben],[jing] FROM [%1]").arg(table));
        while (q.next())
            result[q.value(0).toInt()] = {q.value(1).toInt(),
                                          q.value(2).isNull() ? -1 : q.value(2).toInt()};
        return result;
    }
};

TEST_F(PrizeCheckTest, HitLengthIsTheLongestRunOfPositionsMatchingInPlace) {
    // Against 3 5 4, row 4 (3 9 4) matches at positions 1 and 3, but the miss between them breaks
    // the run, so it scores 1. Row 5 (4 3 5) holds the same digits, none in place, and scores 0.
    // Only the full length of 3 earns the prize; the other rows keep NULL.
    fillRows("zuhe", {{3, 5, 4}, {3, 5, 9}, {9, 5, 4}, {3, 9, 4}, {4, 3, 5}, {0, 5, 0}});
    scorePrizeTable(db(), "zuhe", {3, 5, 4}, 980);
    const std::map<int, std::pair<int, int>> expected = {{1, {3, 980}}, {2, {2, -1}}, {3, {2, -1}},
                                                         {4, {1, -1}},  {5, {0, -1}}, {6, {1, -1}}};
    EXPECT_EQ(scores("zuhe"), expected);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuhe] WHERE [tebie] IS NOT NULL").toInt(), 0);
}

TEST_F(PrizeCheckTest, EveryCheckRebuildsTheWorkColumnsSoNoValueSurvives) {
    fillRows("zuheMoban", {{3, 5, 4}, {1, 1, 1}});
    scorePrizeTable(db(), "zuheMoban", {3, 5, 4}, 980);
    // Plants a value in tebie so that the next check has something old to drop.
    db().exec("UPDATE [zuheMoban] SET [tebie] = 7");
    scorePrizeTable(db(), "zuheMoban", {1, 1, 1}, 1000);
    // Row 1 won 980 in the first check and must now show neither that prize nor its old length.
    const std::map<int, std::pair<int, int>> expected = {{1, {0, -1}}, {2, {3, 1000}}};
    EXPECT_EQ(scores("zuheMoban"), expected);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuheMoban] WHERE [tebie] IS NOT NULL").toInt(), 0);
    // Each work column once, and the table's own columns kept.
    const QStringList columns = db().columns("zuheMoban");
    for (const char* c : {"temp", "jiben", "tebie", "jing", "Fliter", "unslt"})
        EXPECT_EQ(columns.count(c), 1) << c;
}

TEST_F(PrizeCheckTest, TotalsCountTheBetsAndTheirMoney) {
    fillRows("zuhe", {{3, 5, 4}, {3, 5, 9}, {9, 5, 4}, {3, 9, 4}});
    scorePrizeTable(db(), "zuhe", {3, 5, 4}, 980);
    PrizeTotals t = prizeTotals(db(), "zuhe");
    // A row costs 2, so four rows cost 8 and one hit leaves 980 - 8 = 972.
    EXPECT_EQ(t.rowsIn, 4);
    EXPECT_EQ(t.hitsIn, 1);
    EXPECT_EQ(t.cost(), 8);
    EXPECT_EQ(t.income, 980);
    EXPECT_EQ(t.balance(), 972);

    // The rows are not scored again: the same hit moves from hitsIn to hitsOut, and the emptied
    // side must give 0 for its sums.
    filterOut("zuhe", {1, 2, 3, 4});
    t = prizeTotals(db(), "zuhe");
    EXPECT_EQ(t.rowsIn, 0);
    EXPECT_EQ(t.cost(), 0);
    EXPECT_EQ(t.income, 0);
    EXPECT_EQ(t.rowsOut, 4);
    EXPECT_EQ(t.hitsOut, 1);

    // A prize near the 32-bit limit does not wrap the totals.
    fillRows("zuhe", {{3, 5, 4}, {3, 5, 4}});
    scorePrizeTable(db(), "zuhe", {3, 5, 4}, 2147483647);
    // Widened before multiplying, since 2 * 2147483647 = 4294967294 would overflow 32 bits in the
    // expectation itself.
    EXPECT_EQ(prizeTotals(db(), "zuhe").income, 2 * qint64(2147483647));
}

TEST_F(PrizeCheckTest, OnlyTheTwoCheckedTablesReachAStatement) {
    fillRows("zuheRead", {{3, 5, 4}});
    // zuheRead exists and has rows, so its refusal must come from the name and not from a failed
    // statement. The last name closes the bracket early, which bracket quoting alone would let
    // through.
    for (const QString& table :
         {QString("zuheRead"), QString("fig"), QString(""), QString("zuhe] SET [unslt]=0; --")})
        EXPECT_THROW(scorePrizeTable(db(), table, {3, 5, 4}, 980), DbError) << table.toStdString();
    // No work column was added, so the refusal comes before the table is altered.
    EXPECT_FALSE(db().columns("zuheRead").contains("jiben"));
    EXPECT_EQ(prizeTableSql("ZUHE"), "[zuhe]");
}

TEST_F(PrizeCheckTest, AMissingTableFailsWithoutPartialWork) {
    db().exec("DROP TABLE [zuheMoban]");
    EXPECT_THROW(scorePrizeTable(db(), "zuheMoban", {3, 5, 4}, 980), DbError);
    EXPECT_THROW(prizeTotals(db(), "zuheMoban"), DbError);
}

TEST_F(PrizeCheckTest, ListsAndSortedLists) {
    // Hit lengths against 3 5 4 are 0, 2, 3, 1, 2 for idx 1 to 5. With 4 and 5 filtered out,
    // sorting by length gives 3, 2, 1 on one side and 5, 4 on the other.
    fillRows("zuhe", {{4, 3, 5}, {3, 5, 9}, {3, 5, 4}, {3, 9, 4}, {9, 5, 4}});
    // Filtered before scoring on purpose: the check must keep which rows are out and their mark.
    filterOut("zuhe", {4, 5}, "R");
    scorePrizeTable(db(), "zuhe", {3, 5, 4}, 980);
    auto idxOf = [&](const NumberListQuery& q) {
        QList<int> idx;
        for (const QVariantList& row : fetchPrizeRows(db(), q).rows) idx << row[0].toInt();
        return idx;
    };
    EXPECT_EQ(idxOf(prizeListQuery("zuhe", PrizeSide::RowsIn, false)), QList<int>({1, 2, 3}));
    EXPECT_EQ(idxOf(prizeListQuery("zuhe", PrizeSide::RowsIn, true)), QList<int>({3, 2, 1}));
    EXPECT_EQ(idxOf(prizeListQuery("zuhe", PrizeSide::RowsOut, true)), QList<int>({5, 4}));
    const PrizeRows out = fetchPrizeRows(db(), prizeListQuery("zuhe", PrizeSide::RowsOut, false));
    EXPECT_EQ(out.columns, 7);
    EXPECT_EQ(out.rows[0][6].toString(), "R");
    // The start is a block number counted from 0. All rows lie in block 0, so blocks 1 and -1 come
    // back empty.
    const PrizeRows page = fetchPrizeRows(db(), prizePageQuery("zuhe", PrizeSide::RowsOut, 0));
    EXPECT_EQ(page.columns, 6);
    EXPECT_EQ(page.rows.size(), 2u);
    EXPECT_TRUE(idxOf(prizePageQuery("zuhe", PrizeSide::RowsIn, 1)).isEmpty());
    EXPECT_TRUE(idxOf(prizePageQuery("zuhe", PrizeSide::RowsIn, -1)).isEmpty());
}

TEST(PrizePage, PageTextGivesTheBlockOfTenThousandIndexValues) {
    // One is subtracted before rounding half to even: "2.5" gives 1.5 and then 2, while "1.5"
    // gives 0.5 and then 0. The limit falls on the typed number: 214748 * 10000 still fits in 32
    // bits, 214749 * 10000 does not. Unreadable text gives no value, which differs from "0" and
    // its start of -1.
    const struct {
        const char* text;
        std::optional<int32_t> start;
    } cases[] = {{"1", 0},           {"2", 1},       {"0", -1},           {"1.5", 0},
                 {"2.5", 2},         {" 3 ", 2},     {"abc", {}},         {"", {}},
                 {"214748", 214747}, {"214749", {}}, {"-214748", -214749}};
    for (const auto& c : cases) EXPECT_EQ(prizePageStart(c.text), c.start) << c.text;
}

}  // namespace
