// Deleting the last draw and clearing the history.
#include "history/manual_entry.h"
#include "history_fixture.h"
#include "storage/settings_store.h"

namespace {

// Both helpers assert inside a void function, so a failed assertion marks the test as failed but
// leaves only the helper; the test body then runs on with whatever history stands.
class DeleteClear : public HistoryFixture {
  protected:
    // Hands over all three texts as one change of box 3, the box that completes a draw. No issue
    // number is given: the draw takes the one after the last, or 1 in an empty history.
    void enter(const char* a, const char* b, const char* c) {
        const auto r =
            entryBoxChanged(3, {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)},
                            history(), filnum());
        ASSERT_EQ(r.action, EntryResult::Action::Stored);
    }
    void appendLines(const QStringList& lines) {
        ASSERT_TRUE(AppendDraws(history(), filnum(), parseWholeHistory(lines).draws,
                                AppendMode::ReplaceHistory)
                        .ok());
    }
};

TEST_F(DeleteClear, DeleteLastThenReenterGivesIdenticalRows) {
    appendLines({QStringLiteral("2004001 384"), QStringLiteral("2004002 354"),
                 QStringLiteral("2004003 019")});
    enter("3", "5", "4");
    // Taken with the fourth draw in place. Deleting it and typing it again can give the same three
    // tables only if the delete also puts back the omission and hit counts from which the new rows
    // are derived.
    const auto fig = tableRows(QStringLiteral("fig"));
    const auto ylqs = tableRows(QStringLiteral("Ylqs"));
    const auto gailv = tableRows(QStringLiteral("Gailv"));

    const auto view = deleteLastDraw(history(), filnum());
    ASSERT_TRUE(view);
    EXPECT_EQ(g.DrawCount, 3);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 3);
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 3);
    EXPECT_EQ(g.CurrentOmission, *lastOmissionRow(history()));
    // 2004003 is the last issue again, so 2004004 is asked for next. The grid has one row more
    // than there are draws, 3 + 1.
    EXPECT_EQ(view->prompt, QStringLiteral("在右输入2004004 期历史号码:"));
    EXPECT_EQ(view->gridRows, 4);
    EXPECT_TRUE(view->historyCommandsEnabled);
    // Labels are indexed by position, then digit: digit 0 came first in one draw of three, 019.
    // gailvRow takes the digit, then a zero-based position: digit 3 came first in 384 and 354, two
    // of three.
    EXPECT_EQ(view->percentLabels[1][0], QStringLiteral("33.3333333333333"));
    EXPECT_DOUBLE_EQ(gailvRow(3)[0], 200.0 / 3);
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)),
              QByteArray("2004001 384\r\n2004002 354\r\n2004003 019\r\n"));
    EXPECT_FALSE(g.HistoryGridBuilt);
    EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), 3);  // the filter copy follows

    enter("3", "5", "4");
    EXPECT_EQ(tableRows(QStringLiteral("fig")), fig);
    EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqs);
    EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailv);
}

TEST_F(DeleteClear, DeletingTheOnlyDraw) {
    enter("1", "2", "3");
    const auto view = deleteLastDraw(history(), filnum());
    ASSERT_TRUE(view);
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 0);
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 0);
    EXPECT_EQ(g.CurrentOmission, emptyHistoryOmission());
    EXPECT_EQ(view->prompt, QStringLiteral("在右输入1 期历史号码:"));
    EXPECT_FALSE(view->historyCommandsEnabled);
    EXPECT_FALSE(view->barsBlank);  // drawn at 0 %
    EXPECT_EQ(view->gridRows, 1);
    // With no draws left, hits divided by draws would be 0 / 0, so the table and the labels must
    // show plain zeros instead.
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(gailvRow(d), (std::array<double, 3>{0, 0, 0}));
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(view->percentLabels[p][d], QStringLiteral("0"));
    }
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), QByteArray());
    EXPECT_FALSE(deleteLastDraw(history(), filnum()));  // nothing left to delete
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(DeleteClear, FailedDeleteChangesNothing) {
    enter("1", "2", "3");
    enter("4", "5", "6");
    // RAISE(ABORT) undoes just the failing statement, so changes already made to other tables must
    // be rolled back by the delete itself. The trigger runs per deleted row and needs a row in
    // Ylqs to fire.
    history().exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE DELETE ON Ylqs BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    const auto omission = g.CurrentOmission;
    const auto percents = g.DigitHitPercent;
    const auto gailv = tableRows(QStringLiteral("Gailv"));
    const QByteArray text = fileBytes(userHistoryTextPath(kUser));

    EXPECT_FALSE(deleteLastDraw(history(), filnum()));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_EQ(g.CurrentOmission, omission);
    EXPECT_EQ(g.DigitHitPercent, percents);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 2);
    EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailv);
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), text);
}

TEST_F(DeleteClear, ClearAsksThenEmptiesEverythingButTheText) {
    enter("1", "2", "3");
    enter("4", "5", "6");
    const QByteArray text = fileBytes(userHistoryTextPath(kUser));

    // Cancel, or the box closed unanswered as the program ends: nothing cleared.
    for (const MsgResult declined : {MsgResult::Cancel, MsgResult::Unanswered}) {
        SCOPED_TRACE(declined == MsgResult::Cancel ? "cancelled" : "unanswered");
        ui_.messages.clear();
        // The question is asked inside the call, so its answer has to be queued beforehand.
        ui_.messageAnswers.push_back(declined);
        EXPECT_FALSE(clearHistory(history(), filnum()));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].title, QStringLiteral("清空确认"));
        EXPECT_EQ(ui_.messages[0].text,
                  QStringLiteral("确实要清空吗,确认后将清空该种彩票的历史数据."));
        EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Question);
        EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(g.DrawCount, 2);
        EXPECT_EQ(rows(history(), QStringLiteral("fig")), 2);
    }

    ui_.messages.clear();
    ui_.messageAnswers.push_back(MsgResult::Ok);
    const auto view = clearHistory(history(), filnum());
    ASSERT_TRUE(view);
    // Unlike deleting the only draw, a clear leaves the prompt without an issue number, the bars
    // blank and the labels empty rather than 0.
    EXPECT_EQ(view->prompt, QStringLiteral("在右输入历史号码:"));
    EXPECT_FALSE(view->historyCommandsEnabled);
    EXPECT_TRUE(view->barsBlank);
    EXPECT_EQ(view->gridRows, 1);
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d) EXPECT_TRUE(view->percentLabels[p][d].isEmpty());
    EXPECT_EQ(g.DrawCount, 0);
    EXPECT_EQ(g.CurrentOmission, emptyHistoryOmission());
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 0);
    EXPECT_EQ(rows(history(), QStringLiteral("Ylqs")), 0);
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(gailvRow(d), (std::array<double, 3>{0, 0, 0}));
    // The Gailv rows stay and only their percentages go to zero: the eighth row, after those of
    // digits 0 to 6, still carries digit 7.
    EXPECT_EQ(
        history()
            .scalar(QStringLiteral("SELECT Number2 FROM Gailv ORDER BY rowid LIMIT 1 OFFSET 7"))
            .toInt(),
        7);
    EXPECT_EQ(fileBytes(userHistoryTextPath(kUser)), text);
    EXPECT_FALSE(g.HistoryGridBuilt);

    // The next draw is draw 1 again, from an omission of 1 everywhere.
    enter("7", "8", "9");
    EXPECT_EQ(storedDraws(), (std::vector<NewDraw>{{1, {7, 8, 9}}}));
    // Three omissions of 1 add up to 3. Had the counts of the two cleared draws survived, each
    // would be 3 and the sum 9.
    EXPECT_EQ(g.Params.ParamZnumY[1], 3);
    EXPECT_EQ(gailvRow(7)[0], 100);
    // Digit 1 led the cleared draw 1 2 3, so a hit count that outlived the clear would show here.
    EXPECT_EQ(gailvRow(1)[0], 0);
}

TEST_F(DeleteClear, FailedClearChangesNothing) {
    enter("1", "2", "3");
    history().exec(QStringLiteral(
        "CREATE TRIGGER fail BEFORE DELETE ON Ylqs BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
    const auto gailv = tableRows(QStringLiteral("Gailv"));
    ui_.messageAnswers.push_back(MsgResult::Ok);
    EXPECT_FALSE(clearHistory(history(), filnum()));
    // The first message is the question answered with Ok, the second the error box.
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].title, QStringLiteral("数据库错误"));
    EXPECT_EQ(g.DrawCount, 1);
    EXPECT_EQ(rows(history(), QStringLiteral("fig")), 1);
    EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailv);
}

}  // namespace
