// The build of zuhe from the picks: order, idx, count and progress steps.
#include "workbench/combination_table.h"

#include "workbench_fixture.h"

namespace {

using Build = WorkbenchTest;

// Picks keep the order they were given, so 7 comes before 2, and position one changes slowest: 2 x
// 1 x 2 picks give 4 rows, both rows of 7 first.
TEST_F(Build, RowsFollowPickOrderPositionOneOutermost) {
    pick({7, 2}, {5}, {0, 9});
    EXPECT_EQ(buildCombinationTable(db(), currentPicks()), 4);
    QSqlQuery q = db().exec(
        "SELECT idx, fig1, fig2, fig3, unslt, preunslt, tmpunslt, Gpslt, "
        "Fliter IS NULL FROM zuhe ORDER BY rowid");
    const std::vector<std::array<int, 4>> expected = {
        {1, 7, 5, 0}, {2, 7, 5, 9}, {3, 2, 5, 0}, {4, 2, 5, 9}};
    for (const auto& row : expected) {
        ASSERT_TRUE(q.next());
        for (int c = 0; c < 4; ++c) EXPECT_EQ(q.value(c).toInt(), row[c]);
        // The four state columns must hold a stored 0. The null check comes first because toInt()
        // turns NULL into 0 as well.
        for (int c = 4; c < 8; ++c) {
            EXPECT_FALSE(q.value(c).isNull());
            EXPECT_EQ(q.value(c).toInt(), 0);
        }
        EXPECT_TRUE(q.value(8).toBool());
    }
    EXPECT_FALSE(q.next());
}

TEST_F(Build, ProgressStepsGrowOneUnitAtEachInterval) {
    struct Case {
        std::vector<int> p1, p2, p3;
        int rows, steps;
    };
    const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<Case> cases = {
        {{3}, {4}, {5}, 1, 1},
        {ten, ten, {1}, 100, 100},  // 100 \ 64 is 1: every row is a step
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}, 128, 64},
        {ten, ten, ten, 1000, 66},  // interval 15
        {{1}, {}, {2}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        pick(c.p1, c.p2, c.p3);
        std::vector<int> bars;
        EXPECT_EQ(buildCombinationTable(db(), currentPicks(), [&](int p) { bars.push_back(p); }),
                  c.rows);
        // Stops here on a wrong count, since the loop below indexes bars up to c.steps.
        ASSERT_EQ(int(bars.size()), c.steps);
        for (int i = 0; i < c.steps; ++i) EXPECT_EQ(bars[i], i + 1);
        EXPECT_EQ(countRowsIn(db(), "zuhe"), c.rows);
    }
    EXPECT_EQ(progressInterval(1000), 15);
}

TEST_F(Build, RebuildDropsFilterStateAndWorkColumns) {
    pick({1, 2}, {3}, {4});
    buildCombinationTable(db(), currentPicks());
    // Stands for what work on the table leaves behind: an extra column, and marks on both rows.
    // The rebuild must bring back the defined columns and not carry the marks over.
    db().exec("ALTER TABLE zuhe ADD COLUMN SKnum INTEGER");
    db().exec("UPDATE zuhe SET unslt = -1, Fliter = 'x'");
    pick({5}, {6}, {7, 8, 9});
    EXPECT_EQ(buildCombinationTable(db(), currentPicks()), 3);
    EXPECT_EQ(rowsIn("zuhe"), range(1, 3));
    EXPECT_EQ(db().columns("zuhe").size(),
              findTableDef(TemplateKind::Filnum, "zuhe")->columns.size());
}

TEST_F(Build, OnlyCombinationTablesReachAStatement) {
    // The name is matched without regard to case and comes back in its defined spelling,
    // bracketed. Another name throws before it can become part of a statement, even that of a real
    // table such as moban.
    EXPECT_EQ(combinationTableSql("ZUHEREAD"), "[zuheRead]");
    EXPECT_THROW(combinationTableSql("zuhe]; DROP TABLE moban; --"), DbError);
    EXPECT_THROW(combinationTableSql("moban"), DbError);
}

}  // namespace
