#include "common/state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    LoadParamArrays();
    EXPECT_TRUE(g.ParamArraysLoaded);
    EXPECT_EQ(g.DrawDigits[1][0], 2004001);
    EXPECT_EQ(g.DrawDigits[2][3], 7);
    EXPECT_EQ(g.Params.ParamSumnum[1], 12);
    EXPECT_EQ(g.Params.ParamSumnum[2], 77);  // NULL leaves the element as it was
    EXPECT_EQ(g.Params.ParamSumnum[3], 5);
    EXPECT_EQ(g.Params.ParamDiv3[3][1], 6);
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
    LoadParamArrays();  // twice gives the same as once
    EXPECT_TRUE(g.ParamArraysLoaded);
    EXPECT_EQ(g.DrawDigits[4096][0], 2004096);
    EXPECT_EQ(g.Params.ParamSumnum[4096], 4096 % 28);
    g.dbHistory.reset();
}
