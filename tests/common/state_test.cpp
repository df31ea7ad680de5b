#include "common/state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>

namespace {
// A fig table with the columns the loader reads most often; others are simply absent.
DbPtr figDatabase(QTemporaryDir& dir) {
    const QString path = dir.filePath("h.mdb");
    auto db = Database::create(path);
    db->exec(
        "CREATE TABLE fig(Idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER,"
        " Sumnum INTEGER, Sumjonum INTEGER NOT NULL DEFAULT 0, Div31 INTEGER, Lcz2 REAL,"
        " Bitj3 INTEGER NOT NULL DEFAULT 0)");
    return db;
}
}  // namespace

TEST(LoadParamArrays, LoadsInIdxOrderAndSkipsNullFields) {
    resetProgramState();
    QTemporaryDir dir;
    g.dbHistory = figDatabase(dir);
    g.Params.ParamSumnum[2] = 77;
    g.Params.ParamSumnum[3] = 5;
    g.Params.ParamDiv3[3][1] = 6;
    // Stored out of Idx order on purpose: the loader follows Idx.
    g.dbHistory->exec("INSERT INTO fig VALUES(2, 2004002, 1, 2, 7, NULL, -1, 2, 2.5, 0)");
    g.dbHistory->exec("INSERT INTO fig VALUES(1, 2004001, 4, 4, 4, 12, 0, 0, -0.5, -1)");
    // Out of the 16-bit range and not a number: both leave their element alone.
    g.dbHistory->exec("INSERT INTO fig VALUES(3, 2004003, 9, 9, 9, 40000, 0, 'x', 4.5, -1)");
    // Texts that read as numbers no element can hold.
    g.Params.ParamSumnum[4] = 8;
    g.Params.ParamDiv3[4][1] = 9;
    g.dbHistory->exec("INSERT INTO fig VALUES(4, 2004004, 1, 1, 1, 'nan', 0, 'inf', 1, 0)");
    EXPECT_EQ(LoadParamArrays(), 4);
    EXPECT_TRUE(g.ParamArraysLoaded);
    EXPECT_EQ(g.DrawDigits[1][0], 2004001);
    EXPECT_EQ(g.DrawDigits[2][3], 7);
    EXPECT_EQ(g.Params.ParamSumnum[1], 12);
    EXPECT_EQ(g.Params.ParamSumnum[2], 77);  // NULL leaves the element as it was
    EXPECT_EQ(g.Params.ParamSumnum[3], 5);
    EXPECT_EQ(g.Params.ParamDiv3[3][1], 6);
    EXPECT_EQ(g.Params.ParamSumnum[4], 8);
    EXPECT_EQ(g.Params.ParamDiv3[4][1], 9);
    EXPECT_DOUBLE_EQ(g.Params.IdealDeviation[3][2], 4.5);  // the row's other fields still load
    EXPECT_TRUE(g.Params.ParamSumjonum[2]);
    EXPECT_EQ(g.Params.ParamDiv3[2][1], 2);
    EXPECT_DOUBLE_EQ(g.Params.IdealDeviation[2][2], 2.5);
    EXPECT_TRUE(g.Params.ParamBitj[1][3]);
    EXPECT_EQ(g.DrawCount, 0);  // not the loader's to set
    g.dbHistory.reset();
}

TEST(LoadParamArrays, EmptyTableAndRowsBeyondTheLast) {
    resetProgramState();
    QTemporaryDir dir;
    g.dbHistory = figDatabase(dir);
    LoadParamArrays();
    EXPECT_TRUE(g.ParamArraysLoaded);

    g.dbHistory->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4100) "
        "INSERT INTO fig(Idx, fig0, fig1, fig2, fig3, Sumnum) SELECT i, 2000000 + i, 1, 2, 3, i % "
        "28 FROM n");
    resetProgramState();
    g.dbHistory = Database::open(dir.filePath("h.mdb"));
    LoadParamArrays();
    EXPECT_EQ(LoadParamArrays(), 4096);  // twice gives the same as once
    EXPECT_TRUE(g.ParamArraysLoaded);
    EXPECT_EQ(g.DrawDigits[4096][0], 2004096);
    EXPECT_EQ(g.Params.ParamSumnum[4096], 4096 % 28);
    g.dbHistory.reset();
}

// Rows stored in rising Idx order after one whose Idx is no whole number: the load still
// follows Idx, where NULL comes first, a real takes its place among the whole numbers and a
// text comes last.
TEST(LoadParamArrays, AnIdxThatIsNoWholeNumberKeepsItsPlaceInIdxOrder) {
    const struct {
        const char* odd;
        std::array<int32_t, 4> issues;
    } cases[] = {
        {"NULL", {2004009, 2004001, 2004002, 2004003}},
        {"2.5", {2004001, 2004002, 2004009, 2004003}},
        {"'x'", {2004001, 2004002, 2004003, 2004009}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.odd);
        resetProgramState();
        QTemporaryDir dir;
        g.dbHistory = figDatabase(dir);
        g.dbHistory->exec(QStringLiteral("INSERT INTO fig(Idx, fig0) VALUES(%1, 2004009), "
                                         "(1, 2004001), (2, 2004002), (3, 2004003)")
                              .arg(c.odd));
        EXPECT_EQ(LoadParamArrays(), 4);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(g.DrawDigits[n][0], c.issues[n - 1]) << n;
        g.dbHistory.reset();
    }
}
