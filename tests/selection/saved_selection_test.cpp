// Saved selections: the SAVE row a save writes, its default name, the idx rule, and the
// recall and add through the picker.
#include <QRegularExpression>
#include <QTableView>

#include "selection/saved_selections.h"
#include "selection/selection_commands.h"
#include "selection/text_grid_model.h"
#include "selection_fixture.h"

namespace {

// Checks saving, recalling and adding through the same commands the user runs, with the name
// prompt and the picker answered by script. A test picks digits, saves them with saveAs, changes
// the picks, then lets chooseInPicker prepare the answer before it calls a recall or add command.
// Both commands work on the FakePicks object, which records each call and passes it on to the
// shared pick state in g. Digits picked by the helper pick() bypass that record, so it holds the
// commands' calls alone.
class SavedSelectionTest : public SelectionTest {
  protected:
    void saveAs(const std::optional<QString>& name) {
        // No value stands for Cancel, and an empty string for an emptied input accepted with OK.
        ui.inputAnswers = {name};
        saveSelectionCommand();
    }
    int rows() { return count(*g.dbSave, "SELECT COUNT(*) FROM SAVE"); }
    std::vector<int> idxs() {
        std::vector<int> list;
        QSqlQuery q = g.dbSave->exec("SELECT idx FROM SAVE ORDER BY rowid");
        while (q.next()) list.push_back(q.value(0).toInt());
        return list;
    }
    // Answers the picker by double-clicking the row with that name (or closing it: "").
    void chooseInPicker(const QString& name) {
        // The lambda runs later, inside the modal call, so it captures the name by value.
        ui.onModal = [name](QDialog& dialog) {
            auto& picker = static_cast<frmnmFind&>(dialog);
            for (int r = 0; r < picker.model().rowCount(); ++r)
                if (!name.isEmpty() && picker.model().text(r, 0) == name) {
                    picker.grid().setCurrentIndex(picker.model().index(r, 2));
                    picker.MSFlexGrid1_DblClick();
                    return dialog.result();
                }
            // Reached for the empty name and also for a name not in the list, so a misspelt name
            // in a test behaves like closing the picker.
            return int(QDialog::Rejected);
        };
    }
    static void clearAll() {
        for (int p = 1; p <= 3; ++p) pickWholePosition(p, kClearPicks);
    }
};

TEST_F(SavedSelectionTest, SaveWritesCountsAndDigitsInPickOrder) {
    pick(1, {7, 2, 5});
    pick(3, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
    saveAs("甲");
    QSqlQuery q = g.dbSave->exec(
        "SELECT Name, bit1, bit2, bit3, f10, f11, f12, f13, f20, f30, f39, idx FROM SAVE");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "甲");
    // Three counts, then the first three digits of position 1. Digit fields are named by position
    // and by place counted from 0, so f12 is the third pick there and f39 the tenth at position 3.
    const int expected[] = {3, 0, 10, 7, 2, 5};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(q.value(c + 1).toInt(), expected[c]) << c;
    // A null read as a number gives 0, which is also a digit, so the field is tested for null.
    EXPECT_TRUE(q.value(7).isNull());  // only as many digit fields as picks
    EXPECT_TRUE(q.value(8).isNull());
    EXPECT_EQ(q.value(9).toInt(), 9);
    EXPECT_EQ(q.value(10).toInt(), 0);
    EXPECT_EQ(q.value(11).toInt(), 1);
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SavedSelectionTest, DefaultNameCarriesDateAndTimeWithoutLeadingZeros) {
    EXPECT_EQ(timestampedName("选号保存于", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              "选号保存于24-3-5日7.8.9秒");
    EXPECT_EQ(timestampedName("x", QDateTime(QDate(2031, 12, 25), QTime(23, 59, 0))),
              "x31-12-25日23.59.0秒");
    saveAs(std::nullopt);
    ASSERT_EQ(ui.inputs.size(), 1u);
    EXPECT_EQ(ui.inputs[0].prompt, "请输入本次选号结果的名字：");
    EXPECT_EQ(ui.inputs[0].title, "选号结果保存");
    // The default name comes from the clock, so only its form can be checked here; the exact text
    // is checked above with fixed times.
    EXPECT_TRUE(
        QRegularExpression("^选号保存于\\d\\d-\\d{1,2}-\\d{1,2}日\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}秒$")
            .match(ui.inputs[0].defaultText)
            .hasMatch())
        << ui.inputs[0].defaultText.toStdString();
}

TEST_F(SavedSelectionTest, CancelAndEmptyNameStoreNothingAndSameNamesMakeTwoRows) {
    saveAs(std::nullopt);
    saveAs("");
    EXPECT_EQ(rows(), 0);
    // The spaces are part of the stored name, and a repeated name adds a row instead of replacing
    // one.
    saveAs(" 同名 ");
    saveAs(" 同名 ");
    EXPECT_EQ(count(*g.dbSave, "SELECT COUNT(*) FROM SAVE WHERE Name = ?", {" 同名 "}), 2);
}

TEST_F(SavedSelectionTest, NewIdxNeverRepeatsOneStillStored) {
    for (const char* name : {"a", "b", "c"}) saveAs(name);
    // Leaves the numbers 2 and 3. The next one is the highest plus one, 4, whereas the row count
    // plus one would be 3, already held by c.
    deleteSavedByName(*g.dbSave, "a");
    saveAs("d");  // counting rows would give 3 again
    EXPECT_EQ(idxs(), (std::vector<int>{2, 3, 4}));

    g.dbSave->exec("UPDATE SAVE SET idx = 32767 WHERE Name = 'd'");
    // 32767 + 1 is past the top, so the search starts from below: 1 has been free since a was
    // deleted.
    saveAs("e");  // past the top: the smallest free number
    EXPECT_EQ(idxs(), (std::vector<int>{2, 3, 32767, 1}));
}

TEST_F(SavedSelectionTest, NoFreeIdxShowsAMessageAndStoresNothing) {
    // One recursive statement fills every number from 1 to 32767, so neither the next number nor a
    // gap is left.
    g.dbSave->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
        "INSERT INTO SAVE(Name, idx) SELECT 'x', i FROM n");
    saveAs("full");
    EXPECT_EQ(rows(), 32767);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "选号结果保存");
}

TEST_F(SavedSelectionTest, RecallClearsAndRestoresTheSavedOrder) {
    pick(1, {7, 2, 5});
    pick(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    saveAs("全");
    clearAll();
    saveAs("空");
    // Picks made after the saves; a recall that did not clear first would leave the 4 at position
    // 3 or mix the 1 into position 1.
    pick(1, {1});
    pick(3, {4});

    chooseInPicker("全");
    recallSelectionCommand(picks);
    EXPECT_EQ(picksAt(1), (std::vector<int>{7, 2, 5}));
    EXPECT_EQ(picksAt(2), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(picksAt(3), std::vector<int>{});
    EXPECT_EQ(picks.calls.front(), (PickCall{'S', 1, kClearPicks}));
    EXPECT_FALSE(frmnmFind::isLoaded());  // the recall unloads the picker

    chooseInPicker("空");
    recallSelectionCommand(picks);
    // A selection saved without picks still counts as chosen, so its recall empties all three
    // positions.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(g.PickedCount[p], 0);
}

TEST_F(SavedSelectionTest, AddTogglesEachSavedDigitAndKeepsThePickerLoaded) {
    pick(1, {1, 2});
    pick(3, {9});
    saveAs("s");
    clearAll();
    pick(1, {2, 3});

    chooseInPicker("s");
    addSelectionCommand(picks);
    // Picks 2, 3 meet the saved 1, 2: toggling 1 gives 2, 3, 1, and toggling 2 then gives 3, 1.
    EXPECT_EQ(picksAt(1), (std::vector<int>{3, 1}));  // 2 was picked: unpicked
    EXPECT_EQ(picksAt(3), (std::vector<int>{9}));
    EXPECT_TRUE(frmnmFind::isLoaded());
}

TEST_F(SavedSelectionTest, NothingChosenLeavesThePicksAsTheyAre) {
    pick(2, {4});
    saveAs("s");
    chooseInPicker("");
    recallSelectionCommand(picks);
    addSelectionCommand(picks);
    EXPECT_EQ(picksAt(2), (std::vector<int>{4}));
    EXPECT_EQ(ChosenSaveIdx, 0);
    // Both commands did open the picker, so the unchanged picks come from the missing choice and
    // not from a command that never ran.
    EXPECT_EQ(ui.modalsShown, (QStringList{"frmnmFind", "frmnmFind"}));
}

}  // namespace
