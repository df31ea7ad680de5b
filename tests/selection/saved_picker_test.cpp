// The saved-selection picker: its grid, the double-click, and the right-click menu's delete
// and rename by the text of the current cell.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "selection/saved_selections.h"
#include "selection/text_grid_model.h"
#include "selection_fixture.h"

namespace {

// Drives the picker with simulated clicks and direct calls, and checks the SAVE table separately
// from what the grid shows. SetUp stores its rows before any picker is loaded, because the list is
// read at load. A test then shows the picker, makes a cell current with a left click and opens the
// menu with a right click; the menu's items go by the current cell. Scripted answers in ui have to
// be in place before the step that asks for them.
class SavedPickerTest : public SelectionTest {
  protected:
    void SetUp() override {
        SelectionTest::SetUp();
        // The digit picked is the number of rows stored so far, so row 0 holds digit 0 and row 3
        // holds digit 3. The first and third rows share a name, which lets the tests see an action
        // by name reach both.
        for (const QString name : {"甲", "他说\"好\"", "甲", "乙"}) {
            pickWholePosition(1, kClearPicks);
            pick(1, {static_cast<int>(names().size())});
            saveSelection(*g.dbSave, name);
        }
    }
    QStringList names() {
        QStringList list;
        // Read from the table in insertion order, so a change that reached only the grid would not
        // pass.
        QSqlQuery q = g.dbSave->exec("SELECT Name FROM SAVE ORDER BY rowid");
        while (q.next()) list << q.value(0).toString();
        return list;
    }
    frmnmFind& shown() {
        frmnmFind& picker = frmnmFind::loaded();
        picker.show();
        return picker;
    }
    QPoint cell(frmnmFind& picker, int row, int column) {
        // visualRect answers for the present scroll position, so the scroll comes first; without
        // it a click on a far column could miss the viewport.
        picker.grid().scrollTo(picker.model().index(row, column));
        return picker.grid().visualRect(picker.model().index(row, column)).center();
    }
    void leftClick(frmnmFind& picker, int row, int column) {
        QTest::mouseClick(picker.grid().viewport(), Qt::LeftButton, {}, cell(picker, row, column));
    }
    // A right click over a cell, answering the menu with the item named.
    void rightClick(frmnmFind& picker, int row, const QString& item) {
        // The menu is answered while the click is still being handled, so the answer must be set
        // before it.
        ui.popupAnswers = {item};
        QTest::mouseClick(picker.grid().viewport(), Qt::RightButton, {}, cell(picker, row, 0));
    }
};

TEST_F(SavedPickerTest, GridListsEveryRowUnderItsTitles) {
    frmnmFind& picker = frmnmFind::loaded();
    EXPECT_EQ(picker.windowTitle(), "历史选号设置保存（双击指定调用该期）");
    const TextGridModel& model = picker.model();
    ASSERT_EQ(model.columnCount(), 35);
    // Column 0 is the name, 1 to 3 the counts, 4 to 33 ten digits for each of three positions, 34
    // the number. Pick k of position p sits in column 3 + (p - 1) * 10 + k: the first of position
    // 2 is 3 + 10 + 1 = 14.
    const std::pair<int, const char*> titles[] = {
        {0, "选号保存名"}, {1, "1位选号个"}, {3, "3位选号个"},  {4, "1位选1码"},
        {13, "1位选10码"}, {14, "2位选1码"}, {33, "3位选10码"}, {34, "序号"}};
    for (const auto& [column, title] : titles) EXPECT_EQ(model.title(column), title);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.text(1, 0), "他说\"好\"");
    // This row was saved with the single pick 1 at position 1, so its count and its first digit
    // both read 1.
    EXPECT_EQ(model.text(1, 1), "1");
    EXPECT_EQ(model.text(1, 4), "1");
    EXPECT_EQ(model.text(1, 5), "");  // never written
    EXPECT_EQ(model.text(3, 34), "4");
    // The grid's columns: 30 %, 12 % and 10 % of its width.
    const int width = picker.grid().width();
    EXPECT_NEAR(picker.grid().columnWidth(0), width * 0.30, 1);
    EXPECT_NEAR(picker.grid().columnWidth(2), width * 0.12, 1);
    EXPECT_NEAR(picker.grid().columnWidth(20), width * 0.10, 1);
    // Right after the load the current cell is the title of column 34.
    EXPECT_EQ(picker.currentCellText(), "序号");
}

TEST_F(SavedPickerTest, DoubleClickOnAnyCellChoosesItsRowAndHides) {
    frmnmFind& picker = shown();
    const QPoint at = cell(picker, 2, 7);
    QTest::mouseClick(picker.grid().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(picker.grid().viewport(), Qt::LeftButton, {}, at);
    // Row 2 shares its name with row 0, so 3 shows that the choice goes by the row's number and
    // not by its name.
    EXPECT_EQ(ChosenSaveIdx, 3);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.currentCellText(), "3");  // the current column is now 34
}

TEST_F(SavedPickerTest, DoubleClickWithoutRowsChoosesNothing) {
    g.dbSave->exec("DELETE FROM SAVE");
    frmnmFind& picker = shown();
    // A value that is not 0, so the check below proves that the double-click itself reset it.
    ChosenSaveIdx = 9;
    QTest::mouseDClick(picker.grid().viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(ChosenSaveIdx, 0);
}

TEST_F(SavedPickerTest, DeleteActsOnEveryRowOfTheCurrentCellsName) {
    frmnmFind& picker = shown();
    leftClick(picker, 0, 0);
    rightClick(picker, 3, "mnuDel");  // the right click does not move the current cell
    EXPECT_EQ(ui.popupsShown, QStringList{"Mnu"});
    // The current cell (0, 0) reads 甲, so rows 0 and 2 go, while 乙 under the right click stays.
    EXPECT_EQ(names(), (QStringList{"他说\"好\"", "乙"}));
    EXPECT_EQ(picker.model().rowCount(), 2);
    EXPECT_TRUE(ui.messages.empty());  // no confirmation
}

TEST_F(SavedPickerTest, DeleteBeforeAnyClickLooksForTheTitleText) {
    frmnmFind& picker = shown();
    QApplication::setActiveWindow(&picker);
    // A Qt item view without a current cell normally makes one current when it takes the focus by
    // Tab. Here that would put a real name under the menu's delete, so the title text has to
    // remain the current one.
    picker.grid().setFocus(Qt::TabFocusReason);  // taking the focus chooses no cell
    ASSERT_TRUE(picker.grid().hasFocus());
    EXPECT_EQ(picker.currentCellText(), "序号");
    rightClick(picker, 1, "mnuDel");
    // No row is named 序号, so the delete matches nothing.
    EXPECT_EQ(names().size(), 4);
}

TEST_F(SavedPickerTest, RenameAndDeleteNamesHoldingQuotes) {
    frmnmFind& picker = shown();
    leftClick(picker, 1, 0);
    ui.inputAnswers = {"新\"名"};
    rightClick(picker, 1, "mnuName");
    ASSERT_EQ(ui.inputs.size(), 1u);
    EXPECT_EQ(ui.inputs[0].prompt, "请输入本次修改的选号名字：");
    EXPECT_EQ(ui.inputs[0].title, "选号名字修改");
    EXPECT_TRUE(ui.inputs[0].defaultText.startsWith("选号名字修改于"));
    EXPECT_EQ(names(), (QStringList{"甲", "新\"名", "甲", "乙"}));
    EXPECT_EQ(picker.model().text(1, 0), "新\"名");

    leftClick(picker, 1, 0);
    rightClick(picker, 1, "mnuDel");
    EXPECT_EQ(names(), (QStringList{"甲", "甲", "乙"}));
}

TEST_F(SavedPickerTest, RenameOfASharedNameAndCancel) {
    frmnmFind& picker = shown();
    leftClick(picker, 2, 0);
    ui.inputAnswers = {std::nullopt};
    rightClick(picker, 2, "mnuName");
    ui.inputAnswers = {""};
    rightClick(picker, 2, "mnuName");
    EXPECT_EQ(names(), (QStringList{"甲", "他说\"好\"", "甲", "乙"}));
    ui.inputAnswers = {"丙"};
    // Neither Cancel nor the empty name reloaded the grid, so cell (2, 0) is still current and
    // needs no new click. Its name 甲 is also that of row 0, and both become 丙.
    rightClick(picker, 2, "mnuName");
    EXPECT_EQ(names(), (QStringList{"丙", "他说\"好\"", "丙", "乙"}));
}

TEST_F(SavedPickerTest, MenuItemsActHoweverTheyAreTriggered) {
    frmnmFind& picker = shown();
    leftClick(picker, 3, 0);
    ui.inputAnswers = {"丙"};
    picker.findChild<QAction*>("mnuName")->trigger();  // as by its access key
    EXPECT_EQ(ui.inputs.size(), 1u);
    EXPECT_EQ(names(), (QStringList{"甲", "他说\"好\"", "甲", "丙"}));
    leftClick(picker, 3, 0);  // the reload after the rename leaves no cell current
    picker.findChild<QAction*>("mnuDel")->trigger();
    EXPECT_EQ(names(), (QStringList{"甲", "他说\"好\"", "甲"}));
}

TEST_F(SavedPickerTest, HiddenPickerKeepsItsListAndCloseBoxUnloads) {
    // Plays the user while the modal picker runs; the returned value is what the modal call
    // yields.
    ui.onModal = [](QDialog& dialog) {
        auto& picker = static_cast<frmnmFind&>(dialog);
        picker.grid().setCurrentIndex(picker.model().index(3, 0));
        picker.MSFlexGrid1_DblClick();
        return dialog.result();
    };
    EXPECT_EQ(frmnmFind::choose(), 4);
    saveSelection(*g.dbSave, "丁");
    EXPECT_EQ(frmnmFind::loaded().model().rowCount(), 4);  // listed after a new load only

    ui.onModal = [](QDialog&) { return int(QDialog::Rejected); };
    // Closing returns 0 and unloads the picker, so the next loaded() reads the table again and
    // finds the fifth row.
    EXPECT_EQ(frmnmFind::choose(), 0);
    EXPECT_FALSE(frmnmFind::isLoaded());
    EXPECT_EQ(frmnmFind::loaded().model().rowCount(), 5);
}

}  // namespace
