// Derivation of a draw's 45 fields, the omission advance, the digit percentages and the
// rows written for a draw.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

#include "history/draw_record.h"
#include "history/draw_store.h"
#include "storage/schema.h"

namespace {

using Expected = std::vector<std::pair<QString, double>>;

// Pairs names with values by index, so drawFieldNames and drawFieldValues must keep the same
// order. Flags come through as numbers, -1 for true, which lets one table of doubles hold every
// kind of field.
std::map<QString, double> byName(const DrawParams& params) {
    const QStringList names = drawFieldNames();
    const QVariantList values = drawFieldValues(params);
    std::map<QString, double> result;
    for (int i = 0; i < names.size(); ++i) result[names[i]] = values[i].toDouble();
    return result;
}

// Compares only the columns that are listed, so a case may name just the fields it is about. An
// unknown column name ends the helper before at() could throw on it.
void expectFields(const DrawParams& params, const Expected& expected, const QString& label) {
    const auto actual = byName(params);
    for (const auto& [column, value] : expected) {
        ASSERT_TRUE(actual.count(column)) << column.toStdString();
        EXPECT_DOUBLE_EQ(actual.at(column), value)
            << label.toStdString() << ": " << column.toStdString();
    }
}

// Omission state with the given counts for the drawn digits, every other count 9.
OmissionState omissionFor(const DrawTriple& digits, std::array<int, 3> counts) {
    OmissionState state{};
    for (auto& row : state) row.fill(9);
    // The state is indexed by digit, then by position 1 to 3, while the digits and counts start at
    // 0. A repeated digit such as 7 7 7 still sets three separate cells, and reading a wrong cell
    // gives 9 instead of the count under test.
    for (int p = 1; p <= 3; ++p) state[digits[p - 1]][p] = counts[p - 1];
    return state;
}

// True flags are stored as -1 and false ones as 0, so an expected 1 would not match a set flag.
constexpr double Yes = -1;
constexpr double No = 0;

TEST(DeriveDrawParams, WorkedExampleFieldByField) {
    const DrawTriple draw{3, 5, 4};
    const OmissionState before = omissionFor(draw, {0, 6, 0});
    const DrawParams p = DeriveDrawParams(draw, DrawTriple{3, 8, 4}, before);
    // The digits add up to 12, whose last digit is 2; the odd ones, 3 and 5, give 8 and the even 4
    // gives 4. Digits from 5 up count as big. Each Lcz is the digit less 4.5, so 3 gives -1.5.
    // Against 3 8 4, positions 1 and 3 are equal but not adjacent, hence Equlnum 2 with HiEqulnum
    // 1. The omissions 0, 6, 0 give the sum 6 and the span 6 - 0.
    const Expected all = {
        {"Sumnum", 12},  {"Sumgwnum", 2}, {"Sumjonum", Yes}, {"Jnum", 2},      {"Onum", 1},
        {"ZnumJ", 8},    {"ZnumO", 4},    {"Bignum", 1},     {"Smlnum", 2},    {"ZnumD", 5},
        {"ZnumX", 7},    {"Div30", 1},    {"Div31", 1},      {"Div32", 1},     {"Div50", 1},
        {"Div51", 0},    {"Div52", 0},    {"Div53", 1},      {"Div54", 1},     {"Lcz1", -1.5},
        {"Lcz2", 0.5},   {"Lcz3", -0.5},  {"Bitsml1", Yes},  {"Bitsml2", No},  {"Bitsml3", Yes},
        {"Bitj1", Yes},  {"Bitj2", Yes},  {"Bitj3", No},     {"intZfnum", 2},  {"Casenum", 3},
        {"Thsnum", 0},   {"Cpxnum", 3},   {"Seqnum", 0},     {"Hisequnum", 0}, {"Arrnum", 0},
        {"Hiarrnum", 0}, {"Farrnum", 1},  {"Hifarrnum", 1},  {"Equlnum", 2},   {"HiEqulnum", 1},
        {"CnumSj", 2},   {"CnumJo", 2},   {"CnumDx", 3},     {"ZnumY", 6},     {"YlZfnum", 6},
    };
    // expectFields does not notice a field missing from the list. The two counts together show
    // that the list is complete, provided no name stands in it twice.
    ASSERT_EQ(all.size(), 45u);
    ASSERT_EQ(drawFieldNames().size(), 45);
    expectFields(p, all, "3 5 4 after 3 8 4");

    const OmissionState after = AdvanceOmission(before, draw);
    for (int d = 0; d <= 9; ++d)
        for (int pos = 1; pos <= 3; ++pos) {
            // A drawn digit falls to 0 at its own position and every other cell grows by one:
            // digit 5 at position 2 goes from 6 to 0, an undrawn cell from 9 to 10. The state
            // passed in must stay unchanged, since it is read again here.
            const int expected = d == draw[pos - 1] ? 0 : before[d][pos] + 1;
            EXPECT_EQ(after[d][pos], expected) << "digit " << d << " position " << pos;
        }
}

// An empty previous stands for the first draw, which has nothing to be compared with; its
// comparison fields are then 0.
struct DigitCase {
    const char* label;
    DrawTriple digits;
    std::optional<DrawTriple> previous;
    Expected expected;
};

TEST(DeriveDrawParams, DigitAndPreviousDrawCases) {
    // Arrnum counts steps up by exactly one and Farrnum steps down by one, so 1 2 1 has one of
    // each. HiEqulnum is the longest run of neighbouring equal positions: equal at 1 and 3 gives
    // 1, equal at 1 and 2 gives 2. CnumSj counts the steps between neighbours that go the same way
    // as in the previous draw: 1 5 2 goes up and down, 6 1 3 down and up, so it is 0.
    const std::vector<DigitCase> cases = {
        {"first draw",
         {3, 5, 4},
         std::nullopt,
         {{"Equlnum", 0}, {"HiEqulnum", 0}, {"CnumSj", 0}, {"CnumJo", 0}, {"CnumDx", 0}}},
        {"5 5 5",
         {5, 5, 5},
         std::nullopt,
         {{"Casenum", 1},
          {"Thsnum", 1},
          {"Cpxnum", 1},
          {"Seqnum", 2},
          {"Hisequnum", 2},
          {"Arrnum", 0},
          {"Farrnum", 0},
          {"intZfnum", 0},
          {"Sumnum", 15},
          {"Sumjonum", No},
          {"Sumgwnum", 5}}},
        {"0 0 0",
         {0, 0, 0},
         std::nullopt,
         {{"Sumnum", 0},
          {"Sumjonum", Yes},
          {"Bignum", 0},
          {"Smlnum", 3},
          {"ZnumX", 0},
          {"Div30", 3},
          {"Div50", 3}}},
        {"1 2 3",
         {1, 2, 3},
         std::nullopt,
         {{"Arrnum", 2}, {"Hiarrnum", 2}, {"Farrnum", 0}, {"Cpxnum", 2}}},
        {"3 2 1", {3, 2, 1}, std::nullopt, {{"Farrnum", 2}, {"Hifarrnum", 2}, {"Cpxnum", 2}}},
        {"1 2 1",
         {1, 2, 1},
         std::nullopt,
         {{"Arrnum", 1},
          {"Farrnum", 1},
          {"Hiarrnum", 1},
          {"Hifarrnum", 1},
          {"Cpxnum", 3},
          {"Casenum", 2},
          {"Thsnum", 1},
          {"Seqnum", 0}}},
        {"9 8 9 pair apart",
         {9, 8, 9},
         std::nullopt,
         {{"ZnumD", 26},
          {"Bignum", 3},
          {"Div30", 2},
          {"Div52", 0},
          {"Div53", 1},
          {"Div54", 2},
          {"Bitsml1", No},
          {"Bitj2", No},
          {"Lcz1", 4.5}}},
        {"equal at 1 and 3", {1, 2, 3}, DrawTriple{1, 7, 3}, {{"Equlnum", 2}, {"HiEqulnum", 1}}},
        {"equal at 1 and 2", {1, 2, 3}, DrawTriple{1, 2, 7}, {{"Equlnum", 2}, {"HiEqulnum", 2}}},
        {"equal at 2 and 3", {1, 2, 3}, DrawTriple{6, 2, 3}, {{"Equlnum", 2}, {"HiEqulnum", 2}}},
        {"equal at all",
         {1, 2, 3},
         DrawTriple{1, 2, 3},
         {{"Equlnum", 3}, {"HiEqulnum", 3}, {"CnumSj", 2}, {"CnumJo", 3}, {"CnumDx", 3}}},
        {"flat after flat",
         {5, 5, 5},
         DrawTriple{1, 1, 1},
         {{"Equlnum", 0}, {"CnumSj", 2}, {"CnumJo", 3}, {"CnumDx", 0}}},
        {"directions opposite",
         {1, 5, 2},
         DrawTriple{6, 1, 3},
         {{"CnumSj", 0}, {"CnumJo", 1}, {"CnumDx", 1}}},
    };
    // These fields need no omission state, so the cases leave out ZnumY and YlZfnum, which have
    // their own test.
    for (const DigitCase& c : cases)
        expectFields(deriveDigitFields(c.digits, c.previous), c.expected, c.label);
}

TEST(DeriveDrawParams, OmissionSumAndSpan) {
    // ZnumY is the sum of the three counts and YlZfnum the largest less the smallest, wherever
    // they stand: 150, 100, 120 gives 370 and 150 - 100 = 50.
    struct Case {
        std::array<int, 3> counts;
        int znumY, ylZfnum;
    } const cases[] = {
        {{0, 6, 0}, 6, 6},          {{0, 0, 0}, 0, 0},         {{1, 1, 1}, 3, 0},
        {{120, 130, 150}, 400, 50}, {{100, 100, 100}, 300, 0}, {{99, 150, 200}, 449, 101},
        {{150, 100, 120}, 370, 50},
    };
    // With 7 7 7 the three counts lie in one row of the state and differ only by position, so a
    // lookup by digit alone would fail.
    for (const DrawTriple digits : {DrawTriple{1, 2, 3}, DrawTriple{7, 7, 7}})
        for (const Case& c : cases) {
            const OmissionFields f = deriveOmissionFields(digits, omissionFor(digits, c.counts));
            EXPECT_EQ(f.ZnumY, c.znumY) << c.counts[0] << " " << c.counts[1] << " " << c.counts[2];
            EXPECT_EQ(f.YlZfnum, c.ylZfnum)
                << c.counts[0] << " " << c.counts[1] << " " << c.counts[2];
        }
}

TEST(DeriveDrawParams, RejectsDigitOutsideZeroToNine) {
    const OmissionState state{};
    // One digit lies just above the range and the other just below it, and each function has to
    // check for itself because both use the digit as an index.
    EXPECT_THROW(DeriveDrawParams({1, 10, 3}, std::nullopt, state), std::invalid_argument);
    EXPECT_THROW(AdvanceOmission(state, {-1, 0, 0}), std::invalid_argument);
}

// The tests share the program-wide g, so it is reset before and after each one to keep draws,
// counts and omissions from reaching the next.
class HistoryState : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    // Fills slot n, counted from 1, with the issue first and the digits after it. DrawCount stays
    // as it is, so a test that depends on it must set it.
    static void place(int n, int32_t issue, DrawTriple d) {
        g.DrawDigits[n] = {issue, d[0], d[1], d[2]};
    }
};

// The program-wide form: omission fields before the advance, the rest into ParamArrays.
TEST_F(HistoryState, DeriveOnProgramStateAdvancesOmissionOnce) {
    for (auto& row : g.CurrentOmission) row.fill(1);  // start state of an empty history
    place(1, 0, {3, 8, 4});
    place(2, 2004002, {3, 5, 4});
    // Each call reads g.CurrentOmission for its own fields and then advances it, so draws must be
    // derived once each and in order. The first sees 1 + 1 + 1 = 3 and, having no draw before it,
    // an Equlnum of 0.
    DeriveDrawParams(1);
    DeriveDrawParams(2);

    const DrawParams first = paramsAt(g.Params, 1);
    EXPECT_EQ(first.ZnumY, 3);
    EXPECT_EQ(first.YlZfnum, 0);
    EXPECT_EQ(first.Equlnum, 0);
    const DrawParams second = paramsAt(g.Params, 2);
    EXPECT_EQ(second.ZnumY, 2);  // 0 + 2 + 0: digit 5 at position 2 missed both draws
    EXPECT_EQ(second.YlZfnum, 2);
    EXPECT_EQ(second.Equlnum, 2);
    // Digit 8 at position 2 was hit by the first draw and missed by the second, so it stands at 1.
    // Digit 0 at position 1 missed both and went from 1 to 3; advancing twice per draw would have
    // made it 5.
    EXPECT_EQ(g.CurrentOmission[3][1], 0);
    EXPECT_EQ(g.CurrentOmission[8][2], 1);
    EXPECT_EQ(g.CurrentOmission[5][2], 0);
    EXPECT_EQ(g.CurrentOmission[0][1], 3);
    EXPECT_EQ(g.Params.ParamYlZfnum[2], 2);
}

// Every indexed member lands in its own element: a swapped slot would show here.
TEST_F(HistoryState, ParamArraysHoldEachFieldInItsElement) {
    DrawParams p;
    // The values within each numeric array differ from one another, so two exchanged elements
    // cannot pass unnoticed.
    p.Div30 = 1, p.Div31 = 2, p.Div32 = 3;
    p.Div50 = 4, p.Div51 = 5, p.Div52 = 6, p.Div53 = 7, p.Div54 = 8;
    p.Lcz1 = -1.5, p.Lcz2 = 0.5, p.Lcz3 = 2.5;
    p.Bitsml1 = true, p.Bitsml3 = true, p.Bitj2 = true;
    p.intZfnum = 9, p.HiEqulnum = 10, p.Sumjonum = true;
    storeParams(g.Params, 7, p);

    EXPECT_EQ(g.Params.ParamDiv3[7], (std::array<int16_t, 3>{1, 2, 3}));
    EXPECT_EQ(g.Params.ParamDiv5[7], (std::array<int16_t, 5>{4, 5, 6, 7, 8}));
    // The per-position arrays have four elements and leave element 0 unset, as positions count
    // from 1. The Div arrays above are indexed by remainder and start at 0.
    EXPECT_EQ(g.Params.IdealDeviation[7], (std::array<double, 4>{0, -1.5, 0.5, 2.5}));
    EXPECT_EQ(g.Params.ParamBitsml[7], (std::array<bool, 4>{false, true, false, true}));
    EXPECT_EQ(g.Params.ParamBitj[7], (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(g.Params.ParamIntZfnum[7], 9);
    EXPECT_EQ(g.Params.ParamHiEqulnum[7], 10);
    EXPECT_TRUE(g.Params.ParamSumjonum[7]);
    // The way back must also hold: reading the slot gives the values of every field that was
    // stored.
    EXPECT_EQ(drawFieldValues(paramsAt(g.Params, 7)), drawFieldValues(p));
}

TEST_F(HistoryState, HitCountsAndPercentages) {
    place(1, 1, {3, 5, 4});
    place(2, 2, {3, 8, 4});
    place(3, 3, {0, 5, 9});
    place(4, 4, {7, 7, 7});  // beyond DrawCount: not counted
    const HitCounts counts = countDigitHits(g.DrawDigits, 3);
    // Hit counts are indexed by position, then digit, the reverse of the omission state. Digit 3
    // leads draws 1 and 2, so its count is 2.
    EXPECT_EQ(counts[1][3], 2);
    EXPECT_EQ(counts[1][0], 1);
    EXPECT_EQ(counts[2][5], 2);
    EXPECT_EQ(counts[1][7], 0);

    const HitPercents percents = hitPercents(counts, 3);
    EXPECT_EQ(QString::number(percents[1][0], 'g', 15), QStringLiteral("33.3333333333333"));
    EXPECT_EQ(QString::number(percents[1][3], 'g', 15), QStringLiteral("66.6666666666667"));
    EXPECT_EQ(percents[1][7], 0.0);
}

// Gives each test a new history database in its own temporary folder.
class HistoryDatabase : public HistoryState {
  protected:
    void SetUp() override {
        HistoryState::SetUp();
        ASSERT_TRUE(dir_.isValid());
        createTemplateDatabase(path("history.mdb"), TemplateKind::History);
        db_ = Database::open(path("history.mdb"));
    }
    void TearDown() override {
        // Closes the database while its folder still exists; the folder goes later, with the
        // fixture.
        db_.reset();
        HistoryState::TearDown();
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    DbPtr db_;
};

TEST_F(HistoryDatabase, RewriteGailvOverwritesTenRows) {
    // Wrong values in a digit column and a percentage column show that both are rewritten, not
    // only the cells with hits.
    db_->exec("UPDATE Gailv SET Number1 = 77, Gailv2 = 55");
    g.DrawCount = 3;
    g.DigitHitCount[1][0] = 1;
    g.DigitHitCount[3][9] = 3;
    EXPECT_EQ(RewriteGailv(*db_), 10);

    QSqlQuery rows = db_->exec(
        "SELECT Number1, Number2, Number3, Gailv1, Gailv2, Gailv3 FROM Gailv ORDER BY rowid");
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(rows.next());
        for (int c = 0; c < 3; ++c) EXPECT_EQ(rows.value(c).toInt(), k);
        // The comparison is exact, so the expected value divides first and then multiplies; 100.0
        // / 3 could differ in the last bit.
        EXPECT_EQ(rows.value(3).toDouble(), k == 0 ? 1.0 / 3 * 100 : 0.0);
        EXPECT_EQ(rows.value(4).toDouble(), 0.0);
        EXPECT_EQ(rows.value(5).toDouble(), k == 9 ? 100.0 : 0.0);
    }
    EXPECT_EQ(QString::number(g.DigitHitPercent[1][0], 'g', 15),
              QStringLiteral("33.3333333333333"));
}

TEST_F(HistoryDatabase, RewriteGailvWithEmptyHistoryWritesPercentagesAsTheyStand) {
    g.DigitHitPercent[2][4] = 12.5;
    g.DigitHitCount[2][4] = 1;  // stale count must not be divided by a zero DrawCount
    EXPECT_EQ(RewriteGailv(*db_), 10);
    EXPECT_EQ(g.DigitHitPercent[2][4], 12.5);
    EXPECT_EQ(db_->scalar("SELECT Gailv2 FROM Gailv WHERE Number2 = 4").toDouble(), 12.5);

    // Leaves the rows of digits 0 to 5, so the returned count is 6 instead of 10.
    db_->exec("DELETE FROM Gailv WHERE Number1 >= 6");
    EXPECT_EQ(RewriteGailv(*db_), 6);  // a short table keeps the rows it has written
}

TEST_F(HistoryDatabase, DrawRowsCarryEveryColumn) {
    for (auto& row : g.CurrentOmission) row.fill(1);
    place(1, 0, {3, 8, 4});  // no issue number
    place(2, 2004002, {3, 5, 4});
    {
        Database::Transaction transaction(*db_);
        DrawRowWriter writer(*db_);
        for (int n = 1; n <= 2; ++n) {
            // Deriving comes first because writeFig stores the fields it leaves in g.Params.
            // writeYlqs must follow before the next draw is derived, as g.CurrentOmission holds
            // only the state after the latest one.
            DeriveDrawParams(n);
            writer.writeFig(n);
            writer.writeYlqs(n);
        }
        transaction.commit();
    }
    QSqlQuery fig = db_->exec("SELECT Idx, fig0, fig1, fig2, fig3, fig4 FROM fig ORDER BY rowid");
    const std::vector<std::array<QVariant, 6>> expected = {{1, 1, 3, 8, 4, QVariant()},
                                                           {2, 2004002, 3, 5, 4, QVariant()}};
    for (const auto& row : expected) {
        ASSERT_TRUE(fig.next());
        // The loop stops before fig4, because toInt() turns a null into 0 and would hide whether
        // the column was left empty.
        for (int c = 0; c < 5; ++c) EXPECT_EQ(fig.value(c).toInt(), row[c].toInt()) << c;
        EXPECT_TRUE(fig.value(5).isNull());
    }
    // The stored row matches the arrays column by column, Yes as -1.
    const QVariantList values = drawFieldValues(paramsAt(g.Params, 2));
    const QStringList names = drawFieldNames();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(db_->scalar(QStringLiteral("SELECT [%1] FROM fig WHERE Idx = 2").arg(names[i]))
                      .toDouble(),
                  values[i].toDouble())
            << names[i].toStdString();
    EXPECT_EQ(db_->scalar("SELECT Sumjonum FROM fig WHERE Idx = 2").toInt(), -1);

    QSqlQuery ylqs = db_->exec(
        "SELECT qihao, ylqs13, ylqs10, ylqs28, ylqs25, ylqs34, ylqs39 "
        "FROM Ylqs ORDER BY rowid");
    // In a column name the first figure is the position and the second the digit. ylqs10 starts at
    // 1 and is missed twice, so it reads 2, then 3; ylqs25 reads 2 and falls to 0 when 5 is drawn.
    // An issue of 0 stays 0 here, while fig0 takes the draw index.
    const std::vector<std::array<int, 7>> omissions = {{0, 0, 2, 0, 2, 0, 2},
                                                       {2004002, 0, 3, 1, 0, 0, 3}};
    for (const auto& row : omissions) {
        ASSERT_TRUE(ylqs.next());
        for (int c = 0; c < 7; ++c) EXPECT_EQ(ylqs.value(c).toInt(), row[c]) << c;
    }
}

TEST_F(HistoryDatabase, DrawCopyWritesOnlyTheColumnsTheTableHas) {
    place(5, 0, {1, 2, 3});
    createTemplateDatabase(path("filnum.mdb"), TemplateKind::Filnum);
    DbPtr full = Database::open(path("filnum.mdb"));
    DrawCopyWriter(*full).write(5);
    {
        // The block ends this query before the table is dropped, since SQLite refuses to drop a
        // table that an unfinished statement is reading.
        QSqlQuery row = full->exec("SELECT idx, fig0, fig1, fig2, fig3, fig4 FROM fig");
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toInt(), 5);
        EXPECT_EQ(row.value(1).toInt(), 5);  // issue 0 stores the draw index
        EXPECT_EQ(row.value(4).toInt(), 3);
        EXPECT_TRUE(row.value(5).isNull());
    }

    // Re-created by the history-pattern filters without idx.
    full->exec("DROP TABLE fig");
    full->exec("CREATE TABLE fig (fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER)");
    // This form takes the index, issue and digits directly instead of reading slot 6 of g. The
    // table has no idx column, so the 6 is left out and the rest is still written.
    DrawCopyWriter(*full).write(6, 2004006, {7, 8, 9});
    EXPECT_EQ(full->scalar("SELECT fig0 || '-' || fig1 || fig2 || fig3 FROM fig").toString(),
              QStringLiteral("2004006-789"));

    full->exec("DROP TABLE fig");
    // A missing table is already refused on construction, before any write. The braces matter:
    // with parentheses the statement would declare a pointer named full and construct nothing.
    EXPECT_THROW(DrawCopyWriter{*full}, DbError);
}

}  // namespace
