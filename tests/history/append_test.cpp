// The batch append: one transaction per batch, a savepoint per draw, memory following only
// what was committed, and the filter database's draw copy on its own.
#include "history_fixture.h"

namespace {

// Runs AppendDraws against real databases and compares three things after each batch: the history
// tables, the copy in the filter database and the figures held in g. SQL triggers that raise an
// error stand in for a failing disk or a locked table, so the tests can choose the row at which a
// batch breaks. The rule throughout is that memory holds exactly the draws that were stored, after
// a partial batch or a refused replacement too.
class Append : public HistoryFixture {
  protected:
    // The third draw has issue 0, which means it came without one.
    const std::vector<NewDraw> draws_{
        {2004001, {3, 8, 4}}, {2004002, {3, 5, 4}}, {0, {0, 1, 9}}, {2004004, {7, 7, 7}}};

    // With rowsHeld = 2 the first two inserts pass and the third fails. ABORT undoes only the
    // failing statement and leaves the transaction open, so the draws before it can still be
    // committed.
    void failYlqsInsertsFrom(int rowsHeld) {
        history().exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Ylqs WHEN "
                                      "(SELECT count(*) FROM Ylqs) >= %1 BEGIN "
                                      "SELECT RAISE(ABORT, 'disk full'); END")
                           .arg(rowsHeld));
    }
};

TEST_F(Append, BatchStoresEveryDrawInBothDatabases) {
    const AppendResult r = AppendDraws(history(), filnum(), draws_);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.stored, 4);
    EXPECT_EQ(g.DrawCount, 4);
    // Memory keeps issue 0 for the third draw, while the table below holds 3 in its place.
    EXPECT_EQ(memoryDraws(), draws_);
    // A draw without issue is stored with its index as fig0 and 0 as qihao.
    EXPECT_EQ(storedDraws()[2], (NewDraw{3, {0, 1, 9}}));
    EXPECT_EQ(history()
                  .scalar(QStringLiteral("SELECT qihao FROM Ylqs ORDER BY rowid LIMIT 1 OFFSET 2"))
                  .toInt(),
              0);
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 4);
    EXPECT_EQ(filnum()->scalar(QStringLiteral("SELECT fig0 FROM fig WHERE idx = 3")).toInt(), 3);
    EXPECT_EQ(g.CurrentOmission, *lastOmissionRow(history()));
    // Digit 3 stands first in draws 1 and 2 only.
    EXPECT_EQ(g.DigitHitCount[1][3], 2);
    EXPECT_EQ(g.Params.ParamZnumY[1], 3);    // continued from the empty history's omission 1
    EXPECT_EQ(g.Params.ParamEqulnum[2], 2);  // previous draw within the batch
}

TEST_F(Append, FailingDrawStopsTheBatchAfterTheDrawsBeforeIt) {
    failYlqsInsertsFrom(2);
    const AppendResult r = AppendDraws(history(), filnum(), draws_);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.offered, 4);
    EXPECT_EQ(r.stored, 2);
    EXPECT_TRUE(
        appendFailureText(r).contains(QStringLiteral("已保存 2 期历史号码，其余 2 期未保存")));
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 2);  // no row of the failed draw
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 2);
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 2);
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_EQ(storedDraws(), memoryDraws());
    EXPECT_EQ(g.CurrentOmission, *lastOmissionRow(history()));

    // Once the fault is gone the rest follows as if the batch had never stopped.
    history().exec(QStringLiteral("DROP TRIGGER fail"));
    // Only the two draws not stored are offered again; the numbering goes on from g.DrawCount = 2,
    // so the draw without issue still becomes 3.
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[2], draws_[3]}).ok());
    const auto fig = tableRows(QStringLiteral("fig"));
    const auto ylqs = tableRows(QStringLiteral("Ylqs"));
    // Tables and memory are reset together: new rows continue from the omission and count in g, so
    // old values there would change the rows of the second run.
    g.CurrentOmission = emptyHistoryOmission();
    g.DrawCount = 0;
    history().exec(QStringLiteral("DELETE FROM fig"));
    history().exec(QStringLiteral("DELETE FROM Ylqs"));
    ASSERT_TRUE(AppendDraws(history(), filnum(), draws_).ok());
    EXPECT_EQ(tableRows(QStringLiteral("fig")), fig);
    EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqs);
}

TEST_F(Append, ReplaceThatCannotEmptyTheTablesChangesNothing) {
    // A row trigger fires only when there is a row to delete, so the history needs draws before
    // the replacement can fail.
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[0], draws_[1]}).ok());
    history().exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE DELETE ON Ylqs BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const auto omission = g.CurrentOmission;
    const AppendResult r = AppendDraws(history(), filnum(), draws_, AppendMode::ReplaceHistory);
    EXPECT_EQ(r.stored, 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(g.DrawCount, 2);
    // Neither the old draws nor the figures derived from them may be lost: the new batch counts
    // only once the tables have been emptied.
    EXPECT_EQ(g.CurrentOmission, omission);
    EXPECT_EQ(storedDraws(), (std::vector<NewDraw>{draws_[0], draws_[1]}));
}

TEST_F(Append, PartialWholeReadIsReported) {
    // The file below has four draws, so the last one fails.
    failYlqsInsertsFrom(3);
    const QString path = writeText(k3dHistoryFolder + QStringLiteral("/a.txt"),
                                   {QStringLiteral("2004001 123"), QStringLiteral("2004002 456"),
                                    QStringLiteral("2004003 789"), QStringLiteral("2004004 012")});
    const auto view = read(ReadKind::Whole, path);
    ASSERT_TRUE(view);
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Critical);
    EXPECT_TRUE(ui_.messages.back().text.contains(QStringLiteral("已保存 3 期历史号码")));
    EXPECT_EQ(view->gridRows, 4);
    // The next issue follows 2004003, the last draw stored, and not the last line of the file.
    EXPECT_EQ(view->prompt, QStringLiteral("在右输入2004004 期历史号码:"));
}

TEST_F(Append, FilterCopyFollowsWhateverTableTheFiltersLeft) {
    // Re-created by the history-pattern filters without idx: only fig0..fig3 are written.
    filnum()->exec(QStringLiteral("DROP TABLE fig"));
    filnum()->exec(QStringLiteral(
        "CREATE TABLE [fig]([fig0] long,[fig1] integer,[fig2] integer,[fig3] integer)"));
    ASSERT_TRUE(AppendDraws(history(), filnum(), {draws_[0]}).ok());
    // Joined without separators: issue 2004001, then the digits 3, 8 and 4.
    EXPECT_EQ(
        filnum()->scalar(QStringLiteral("SELECT fig0 || fig1 || fig2 || fig3 FROM fig")).toString(),
        QStringLiteral("2004001384"));

    // No table at all: the history append goes on.
    filnum()->exec(QStringLiteral("DROP TABLE fig"));
    const AppendResult r = AppendDraws(history(), filnum(), {draws_[1]});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 2);
}

TEST_F(Append, DrawsBeyondSlot4096AreDropped) {
    std::vector<NewDraw> many(kMaxDraws + 3, NewDraw{0, {1, 2, 3}});
    // Passing nullptr leaves out the filter copy. offered counts only the draws that still fit, so
    // the three beyond the limit do not appear as failures.
    const AppendResult r = AppendDraws(history(), nullptr, many);
    EXPECT_EQ(r.offered, kMaxDraws);
    EXPECT_EQ(g.DrawCount, kMaxDraws);
    // A full history takes nothing more, and the rows already stored stay as they are.
    EXPECT_EQ(AppendDraws(history(), nullptr, {NewDraw{1, {1, 1, 1}}}).offered, 0);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), kMaxDraws);
}

}  // namespace
