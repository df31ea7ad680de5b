// Correcting draws in the grid: the typed value, the range check, a digit edit whose
// re-derived history equals a fresh read of the edited draws, issue renumbering, and
// failures that leave everything as it was.
#include "history/grid_edit.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/main_window/frmmain.h"
#include "app/main_window/frmmain_grid.h"
#include "common/numbers.h"
#include "history/draw_store.h"
#include "history/history_view.h"
#include "history_fixture.h"
#include "storage/gbk_text.h"
#include "support/history_fixture.h"
#include "support/main_window_fixture.h"

namespace {

// Draw n gets issue 2004000 + n and three digits computed from n, so the tests can work out
// expected values by hand: draw 1 is 7 4 3, draw 12 is 4 7 9 and draw 20 is 0 3 5. The issues rise
// by one without gaps.
std::vector<NewDraw> sampleDraws(int count) {
    std::vector<NewDraw> draws;
    for (int n = 1; n <= count; ++n)
        draws.push_back({2004000 + n, {(n * 7) % 10, (n * n + 3) % 10, (n * 3 + n / 4) % 10}});
    return draws;
}

// Runs the edits directly on the databases and the global state g, with no window. Each test first
// stores a known history, commits an edit, then compares tables and memory with what they should
// hold.
class GridEdit : public HistoryFixture {
  protected:
    // A history stored as a read or an entry leaves it, with Gailv current.
    void store(const std::vector<NewDraw>& draws, AppendMode mode) {
        // The ASSERTs here end only this helper, not the calling test, so a failed store is
        // reported but the caller carries on with whatever was stored.
        ASSERT_TRUE(AppendDraws(history(), filnum(), draws, mode).ok());
        // Ten rows, one for each digit 0 to 9; gailvRow(digit) reads them back by that digit.
        ASSERT_EQ(RewriteGailv(history()), 10);
    }

    // All that an edit must keep consistent in the history database tables fig and Ylqs and in
    // memory. The filnum copy, the Gailv table and the text file are not part of it, so the tests
    // check those separately.
    struct Snapshot {
        QList<QVariantList> fig, ylqs;
        OmissionState omission;
        HitCounts counts;
        HitPercents percents;
        std::vector<NewDraw> draws;
        std::vector<QVariantList> params;
        // The defaulted comparison covers each member, so a field added here takes part in the
        // checks without further code.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        Snapshot s{tableRows("fig"),
                   tableRows("Ylqs"),
                   g.CurrentOmission,
                   g.DigitHitCount,
                   g.DigitHitPercent,
                   memoryDraws(),
                   {}};
        // Draws count from 1 in memory. The params are flattened to plain values so that two
        // snapshots can be compared with ==.
        for (int n = 1; n <= g.DrawCount; ++n)
            s.params.push_back(drawFieldValues(paramsAt(g.Params, n)));
        return s;
    }
    // What a fresh store of these draws gives, from the same start state.
    Snapshot fresh(const std::vector<NewDraw>& draws, AppendMode mode) {
        // The start state is whatever g.CurrentOmission holds on entry, so a caller must set it
        // first. The call replaces the stored history, so a snapshot of the edited one has to be
        // taken before it.
        const OmissionState start = g.CurrentOmission;
        history().exec("DELETE FROM fig");
        history().exec("DELETE FROM Ylqs");
        // With the tables emptied, the count and the hit counts go back to zero too; otherwise a
        // Continue store would add its draws to those of the edited history.
        g.DrawCount = 0;
        g.DigitHitCount = {};
        g.CurrentOmission = start;
        store(draws, mode);
        return snapshot();
    }
    QByteArray historyHash() {
        // The checkpoint brings writes still waiting in the write-ahead log into the main file;
        // without it the hash could miss a change.
        history().checkpoint();
        return QCryptographicHash::hash(fileBytes(history().path()), QCryptographicHash::Sha256);
    }
    QString textPath() const { return userHistoryTextPath(kUser); }
};

TEST(GridEditValue, TypedTextAndRange) {
    const std::pair<const char*, std::optional<int32_t>> typed[] = {
        {"7", 7},   {" 3 ", 3}, {"3.5", 4}, {"2.5", 2}, {"", std::nullopt}, {"abc", std::nullopt},
        {"-1", -1}, {"12", 12}};
    // Parsing alone does not judge the range: "12" and "-1" come through as numbers. Halves round
    // to the even neighbour, so "3.5" gives 4 but "2.5" gives 2.
    for (const auto& [text, value] : typed) EXPECT_EQ(enteredValue(text), value) << text;
    // Beyond 32 bits the value is held at the bound, so it fails the range check below.
    EXPECT_EQ(enteredValue("99999999999"), INT32_MAX);
    EXPECT_EQ(enteredValue("-1e12"), INT32_MIN);

    // column, row, n, draws -> in range
    const std::tuple<int, int, int, int, bool> cases[] = {
        {2, 1, 0, 8, true},         {4, 8, 9, 8, true},          {3, 1, 10, 8, false},
        {2, 1, -1, 8, false},       {0, 8, 12, 8, false},        {1, 5, 1, 8, true},
        {1, 5, 0, 8, false},        {1, 5, 9999996, 8, true},    {1, 5, 9999997, 8, false},
        {1, 8, 9999999, 8, true},   {2, 1, INT32_MAX, 8, false}, {1, 1, INT32_MAX, 1, false},
        {4, 1, INT32_MIN, 8, false}};
    // An issue edit renumbers the rows below it, so its upper bound depends on the row. In row 5
    // of 8, 9999996 ends at 9999999 in row 8 and passes, while 9999997 would need an eighth digit.
    // The INT32_MAX cases make sure that this sum does not overflow into an accepted value.
    for (const auto& [column, row, n, draws, ok] : cases)
        EXPECT_EQ(editValueInRange(column, row, n, draws), ok) << column << " " << row << " " << n;

    // An emptied or non-numeric digit cell is refused like an out-of-range digit, never
    // stored as 0; the label column's own text ("4期") commits as 0.
    const std::tuple<int, const char*, std::optional<int32_t>> entries[] = {
        {2, "", std::nullopt},   {3, " ", std::nullopt},  {4, "abc", std::nullopt},
        {2, "12", std::nullopt}, {1, "", std::nullopt},   {0, "12", std::nullopt},
        {2, "3.5", 4},           {1, "2010001", 2010001}, {0, "4期", 0}};
    for (const auto& [column, text, value] : entries)
        EXPECT_EQ(gridEntryValue(column, 5, QString::fromUtf8(text), 8), value)
            << column << " '" << text << "'";
}

TEST_F(GridEdit, DigitEditEqualsAFreshReadOfTheEditedHistory) {
    // row, grid column, digit; whole reads start the omission at 0, entries at 1.
    const std::tuple<int, int, int, AppendMode> cases[] = {{12, 3, 7, AppendMode::ReplaceHistory},
                                                           {1, 2, 9, AppendMode::ReplaceHistory},
                                                           {1, 4, 0, AppendMode::Continue},
                                                           {20, 4, 5, AppendMode::Continue},
                                                           {6, 2, 6, AppendMode::ReplaceHistory}};
    // Two of the cases, row 12 and row 20, type the digit the cell already holds (7 and 5). They
    // check that an edit without a change still repairs the statistics and leaves the hit counts
    // alone.
    for (const auto& [row, column, digit, mode] : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
        std::vector<NewDraw> draws = sampleDraws(20);
        const OmissionState start =
            mode == AppendMode::Continue ? emptyHistoryOmission() : OmissionState{};
        // g and both databases outlive a round of the loop, so each case puts them back to an
        // empty history before it stores its own.
        g.CurrentOmission = start;
        g.DrawCount = 0;
        g.DigitHitCount = {};
        history().exec("DELETE FROM fig");
        history().exec("DELETE FROM Ylqs");
        filnum()->exec("DELETE FROM fig");
        store(draws, mode);
        // Stale statistics of the last draw are put right as well, though the edit leaves
        // its values where they were.
        history().exec("UPDATE Ylqs SET ylqs35 = 99 WHERE rowid = (SELECT MAX(rowid) FROM Ylqs)");
        history().exec("UPDATE fig SET ZnumY = 77, YlZfnum = NULL WHERE Idx = 20");
        // The grid column is 2 to 4 for the three digits: column - 2 indexes the zero-based digits
        // of a NewDraw, column - 1 the one-based positions of g and the fig columns.
        const int old = draws[row - 1].digits[column - 2];
        const int oldCount = g.DigitHitCount[column - 1][old];

        const EditResult r = commitGridEdit(history(), filnum(), row, column, digit);
        ASSERT_TRUE(r.stored) << r.error.toStdString();
        EXPECT_EQ(g.DigitHitCount[column - 1][old], oldCount - (old == digit ? 0 : 1));
        EXPECT_EQ(
            filnum()
                ->scalar(QString("SELECT fig%1 FROM fig WHERE idx = ?").arg(column - 1), {row})
                .toInt(),
            digit);
        // The percentage is taken over all 20 draws. With row 1, column 2 set to 9, draws 7 and 17
        // already have a 9 there, so the count becomes 3 and the row must show 15.
        EXPECT_EQ(gailvRow(digit)[column - 2], g.DigitHitCount[column - 1][digit] * 100.0 / 20);
        // The same edit made by hand on the plain list, which now serves as the expected history
        // for the text line and for the fresh store.
        draws[row - 1].digits[column - 2] = digit;
        EXPECT_EQ(readGbkLines(textPath())->at(row - 1),
                  historyTextLine(draws[row - 1].issue, draws[row - 1].digits));
        const Snapshot edited = snapshot();
        // Storing and editing have moved the current omission on, so it is set back to the start
        // of this case, from which fresh() counts.
        g.CurrentOmission = start;
        EXPECT_TRUE(edited == fresh(draws, mode));
    }
}

// An edit leaves a Ylqs row alone only when it holds the counts as numbers: a count that is
// NULL or no number is rewritten, also where the count is 0, which both would read as.
TEST_F(GridEdit, CountsThatAreNoNumberAreRewritten) {
    store(sampleDraws(20), AppendMode::ReplaceHistory);
    // Taken before the damage below; the edit has to bring back exactly these rows.
    const auto ylqs = tableRows("Ylqs");
    // Draws 10 and 20 drew 0 at position 1: their count of 0 there is 0.
    history().exec("UPDATE Ylqs SET ylqs10 = NULL WHERE rowid = 10");
    history().exec("UPDATE Ylqs SET ylqs10 = 'x' WHERE rowid = 20");
    // The digit it holds: every re-derived count is the stored one.
    ASSERT_TRUE(commitGridEdit(history(), filnum(), 1, 2, g.DrawDigits[1][1]).stored);
    // Editing draw 1 re-derives the counts of the later draws as well, which is how the damage in
    // rows 10 and 20 is reached.
    EXPECT_EQ(tableRows("Ylqs"), ylqs);
}

TEST_F(GridEdit, IssueEditRenumbersFromTheEditedRow) {
    store(sampleDraws(8), AppendMode::ReplaceHistory);
    const auto ylqsBefore = tableRows("Ylqs");
    // Row 5 takes 2010001 and the rows after it count on from there, up to 2010004 in row 8; rows
    // 1 to 4 keep their old issues.
    ASSERT_TRUE(commitGridEdit(history(), filnum(), 5, kIssueColumn, 2010001).stored);
    const std::vector<NewDraw> draws = storedDraws();
    for (int n = 1; n <= 8; ++n) {
        const int32_t want = n < 5 ? 2004000 + n : 2010001 + (n - 5);
        EXPECT_EQ(draws[n - 1].issue, want) << n;
        EXPECT_EQ(g.DrawDigits[n][0], want) << n;
        EXPECT_EQ(tableRows("Ylqs")[n - 1][0].toInt(), want) << n;
    }
    // The first column of Ylqs is the issue, so mid(1) leaves just the omission counts to compare.
    EXPECT_EQ(tableRows("Ylqs")[7].mid(1), ylqsBefore[7].mid(1));  // omission untouched
    EXPECT_EQ(filnum()->scalar("SELECT fig0 FROM fig WHERE idx = 8").toInt(), 2010004);
    EXPECT_EQ(readGbkLines(textPath())->at(7), "2010004 " + QString("%1%2%3")
                                                                .arg(g.DrawDigits[8][1])
                                                                .arg(g.DrawDigits[8][2])
                                                                .arg(g.DrawDigits[8][3]));
}

TEST_F(GridEdit, LabelColumnRewritesOnlyGailvAndTheText) {
    store(sampleDraws(5), AppendMode::ReplaceHistory);
    // Zeroed so that a rewrite shows. Draw 1 has a 7 at position 1, the only one among the five
    // draws, so its entry has to return to 20.
    history().exec("UPDATE Gailv SET Gailv1 = 0");
    const auto fig = tableRows("fig");
    ASSERT_TRUE(commitGridEdit(history(), filnum(), 5, kLabelColumn, 3).stored);
    EXPECT_EQ(tableRows("fig"), fig);
    EXPECT_EQ(gailvRow(g.DrawDigits[1][1])[0], g.DigitHitCount[1][g.DrawDigits[1][1]] * 100.0 / 5);
    EXPECT_EQ(readGbkLines(textPath())->size(), 5);
}

TEST_F(GridEdit, RejectedAndFailedEditsChangeNothing) {
    store(sampleDraws(6), AppendMode::ReplaceHistory);
    ASSERT_TRUE(writeHistoryText());
    const QByteArray text = fileBytes(textPath());
    const Snapshot before = snapshot();
    const QByteArray hash = historyHash();
    // Digits outside 0 to 9, issues outside their range, and rows before the first and after the
    // sixth draw. The issue 9999997 in row 3 would reach 10000000 in row 6.
    const std::tuple<int, int, int> rejected[] = {
        {3, 2, 12}, {3, 4, -1}, {3, kIssueColumn, 0}, {3, kIssueColumn, 9999997},
        {0, 2, 1},  {7, 2, 1}};
    for (const auto& [row, column, n] : rejected) {
        const EditResult r = commitGridEdit(history(), filnum(), row, column, n);
        EXPECT_FALSE(r.stored);
        // An empty error tells a refused value from a store that failed, which carries a message.
        EXPECT_TRUE(r.error.isEmpty());
    }
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(historyHash(), hash);

    // A store that fails half way through the later draws rolls back and keeps memory.
    history().exec(
        "CREATE TRIGGER fail BEFORE UPDATE ON Ylqs WHEN NEW.rowid = 5 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger is itself written to the database file, so the hash to compare with has to be
    // taken again after it is created.
    const QByteArray withTrigger = historyHash();
    // Adding 1 modulo 10 gives a valid digit that differs from the stored one, here 8 for 7. The
    // change alters the counts of draw 5 too, so the update there runs into the trigger after
    // earlier rows were written.
    const EditResult failed =
        commitGridEdit(history(), filnum(), 2, 3, (g.DrawDigits[2][2] + 1) % 10);
    EXPECT_FALSE(failed.stored);
    EXPECT_EQ(failed.error, "数据库出现意外的错误（错误码 19）。");  // the trigger's, by its code
    EXPECT_EQ(historyHash(), withTrigger);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(fileBytes(textPath()), text);
    // The filnum copy is in neither the snapshot nor the hash, so its digit is checked here: it
    // must still agree with memory.
    EXPECT_EQ(filnum()->scalar("SELECT fig2 FROM fig WHERE idx = 2").toInt(), g.DrawDigits[2][2]);
}

// --- The main window's grid: keys, mouse and the overlay box ---

class GridEditWindow : public MainWindowTest {
  protected:
    // The history is stored before the window opens, so the window starts with these 20 draws
    // loaded. It is then shown and the grid given the focus, because a child of a hidden window
    // does not count as visible and the tests ask for isVisible().
    void SetUp() override {
        ASSERT_TRUE(user.valid());
        std::vector<FixtureDraw> draws;
        for (const NewDraw& d : sampleDraws(20)) draws.push_back({d.issue, d.digits});
        user.storeHistory(draws);
        ASSERT_NO_FATAL_FAILURE(openMainWindow());
        window->wireHistoryEditing();
        window->wireHistoryEditing();  // a second call adds nothing
        window->show();
        grid()->setFocus();
    }

    QTableView* grid() const { return window->historyGrid(); }
    QLineEdit* box() const { return window->gridEditBox(); }
    // Rows are given as draw numbers from 1, while the model index starts at 0; cell() and
    // cellText() convert the same way.
    void select(int row, int column) {
        grid()->setCurrentIndex(window->gridModel().index(row - 1, column));
    }
    std::pair<int, int> cell() const {
        return {grid()->currentIndex().row() + 1, grid()->currentIndex().column()};
    }
    QString cellText(int row, int column) const {
        return window->gridModel().index(row - 1, column).data().toString();
    }
    void type(QWidget* target, const QString& keys) { QTest::keyClicks(target, keys); }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(target, k, m);
    }
    // Reads the digit from the database rather than the grid, so a value that is merely displayed
    // does not pass for a stored one. The position is the grid column less 1.
    int storedDigit(int row, int position) {
        return g.dbHistory
            ->scalar(QString("SELECT fig%1 FROM fig WHERE Idx = ?").arg(position), {row})
            .toInt();
    }
};

TEST_F(GridEditWindow, DigitThenEnterStoresAndShowsTheNormalisedValue) {
    select(12, 3);
    key(grid(), Qt::Key_7);
    ASSERT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text(), "7");
    // The box opened by the key covers its cell exactly.
    EXPECT_EQ(box()->geometry().size(), grid()->visualRect(grid()->currentIndex()).size());
    type(box(), ".5");  // "7.5" rounds half to even: 8
    key(box(), Qt::Key_Return);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(cellText(12, 3), "8");
    EXPECT_EQ(storedDigit(12, 2), 8);
    EXPECT_EQ(g.dbFilnum->scalar("SELECT fig2 FROM fig WHERE idx = 12").toInt(), 8);
    // The percentage label has to follow the edit without a reload: position 2, digit 8.
    EXPECT_EQ(window->findChild<QLabel*>("Label2(8)")->text(),
              generalNumber(g.DigitHitPercent[2][8]));
    EXPECT_EQ(cell(), std::make_pair(12, 3));
    EXPECT_EQ(readGbkLines(userHistoryTextPath(g.CurrentUser))->at(11),
              "2004012 " + QString::number(g.DrawDigits[12][1]) + "8" +
                  QString::number(g.DrawDigits[12][3]));
}

TEST_F(GridEditWindow, OutOfRangeKeepsTheBoxOpenAndChangesNothing) {
    select(4, 2);
    const int before = storedDigit(4, 1);
    // The first key opens the box holding "1" and the second makes it "12", which is a number but
    // no digit.
    key(grid(), Qt::Key_1);
    type(box(), "2");
    key(box(), Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, editRangeText());
    EXPECT_EQ(ui.messages[0].title, "输入错误!!!");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text(), "12");
    key(box(), Qt::Key_Up);  // the commit fails again, so the arrow stays with the box
    EXPECT_EQ(cell(), std::make_pair(4, 2));
    EXPECT_EQ(storedDigit(4, 1), before);

    // Escape gives up the entry without a commit, so it gets out of a box whose value is refused,
    // and the focus returns to the grid.
    key(box(), Qt::Key_Escape);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(window->focusWidget(), grid());
    EXPECT_EQ(storedDigit(4, 1), before);
}

TEST_F(GridEditWindow, EmptiedDigitCellIsRefusedAndStoresNothing) {
    select(6, 3);
    const int before = storedDigit(6, 2);
    const QString text = cellText(6, 3);
    const auto historyText = readGbkLines(userHistoryTextPath(g.CurrentUser));
    // Enter opens the box with the cell's text; clearing it gives an entry that differs from a
    // typed 0 and must not be stored as one.
    key(grid(), Qt::Key_Return);
    box()->clear();
    key(box(), Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, editRangeText());
    EXPECT_EQ(ui.messages[0].title, editRangeTitle());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(cellText(6, 3), text);
    EXPECT_EQ(storedDigit(6, 2), before);
    EXPECT_EQ(g.DrawDigits[6][2], before);
    EXPECT_EQ(readGbkLines(userHistoryTextPath(g.CurrentUser)), historyText);
}

TEST_F(GridEditWindow, ArrowsAndTabsCommitThenMove) {
    // key in the box, start cell -> cell after the commit
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, int, int, int, int> cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 5, 2, 6, 2},
        {Qt::Key_Up, Qt::NoModifier, 5, 4, 4, 4},
        {Qt::Key_Tab, Qt::NoModifier, 7, 2, 7, 3},
        {Qt::Key_Tab, Qt::NoModifier, 7, 4, 7, 4},
        {Qt::Key_Backtab, Qt::ShiftModifier, 8, 3, 8, 2}};
    // The cases share one window and edit different cells, so a 3 stored by one case cannot stand
    // in for the result of another. Tab in column 4 commits but stays, as there is no column to
    // its right.
    for (const auto& [k, mods, row, column, toRow, toColumn] : cases) {
        SCOPED_TRACE(testing::Message() << row << "," << column << " key " << k);
        select(row, column);
        key(grid(), Qt::Key_3);
        key(box(), k, mods);
        EXPECT_FALSE(box()->isVisible());
        EXPECT_EQ(storedDigit(row, column - 1), 3);
        EXPECT_EQ(cell(), std::make_pair(toRow, toColumn));
    }
}

TEST_F(GridEditWindow, KeysInTheGrid) {
    // Tab and Shift+Tab move within the columns 1..4 and never leave the grid.
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, int, int> tabs[] = {
        {Qt::Key_Tab, Qt::NoModifier, 2, 3},
        {Qt::Key_Tab, Qt::NoModifier, 4, 4},
        {Qt::Key_Backtab, Qt::ShiftModifier, 1, 1},
        {Qt::Key_Backtab, Qt::ShiftModifier, 3, 2}};
    for (const auto& [k, mods, from, to] : tabs) {
        select(3, from);
        key(grid(), k, mods);
        EXPECT_EQ(cell(), std::make_pair(3, to)) << from;
        // Tab would normally be free to move the focus to another widget or the cell to the next
        // row; here it stops at the edge columns with a single cell selected.
        EXPECT_EQ(window->focusWidget(), grid());
        EXPECT_EQ(grid()->selectionModel()->selectedIndexes().size(), 1);
    }
    // Other characters are swallowed; arrows still move the current cell.
    select(3, 2);
    // Qt's item views use letters for a keyboard search that can move the current cell. The Down
    // key afterwards ends in row 4, which shows that the letter left row 3 current.
    key(grid(), Qt::Key_A);
    EXPECT_FALSE(box()->isVisible());
    key(grid(), Qt::Key_Down);
    EXPECT_EQ(cell(), std::make_pair(4, 2));

    // Enter opens the box with the cell's text, also on the label column; a double click
    // only on a draw cell; a mouse press in the grid abandons the entry.
    select(4, 0);
    key(grid(), Qt::Key_Return);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text(), "4期");
    // The cursor stands behind the two characters of the text, so typing goes on at its end.
    EXPECT_EQ(box()->cursorPosition(), 2);
    const QPoint label = grid()->visualRect(grid()->currentIndex()).center();
    // Mouse events go to the viewport, the widget inside the table view that receives them; the
    // same point serves for the double click on the label column below.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, label);
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, label);
    EXPECT_FALSE(box()->isVisible());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, label);
    EXPECT_FALSE(box()->isVisible());
    select(4, 1);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       grid()->visualRect(grid()->currentIndex()).center());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->text(), cellText(4, 1));
}

TEST_F(GridEditWindow, IssueEntryRenumbersAndEndsOnTheLastDraw) {
    select(5, 1);
    key(grid(), Qt::Key_Return);
    // Row 5 of 20 takes 2010001, so the last row gets 2010001 + 15 = 2010016 and the prompt asks
    // for 2010017.
    box()->setText("2010001");
    key(box(), Qt::Key_Return);
    EXPECT_EQ(cellText(4, 1), "2004004");
    EXPECT_EQ(cellText(5, 1), "2010001");
    EXPECT_EQ(cellText(20, 1), "2010016");
    // Unlike Enter on a digit, which stays on its cell, an issue edit moves the current cell to
    // the last renumbered row.
    EXPECT_EQ(cell(), std::make_pair(20, 1));
    EXPECT_EQ(window->promptLabel()->text(), nextIssuePrompt());
    EXPECT_TRUE(window->promptLabel()->text().contains("2010017"));
}

}  // namespace
