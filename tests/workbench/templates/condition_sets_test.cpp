// Named condition sets: the stored row, saving from and restoring into a workbench window,
// and the picker that lists, chooses, deletes and renames.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <set>

#include "../workbench_fixture.h"
#include "selection/text_grid_model.h"
#include "workbench/conditions/condition_area.h"
#include "workbench/templates/condition_set_controls.h"
#include "workbench/templates/condition_set_panel.h"
#include "workbench/templates/frmfind.h"
#include "workbench/workbench_open.h"
#include "workbench/workbench_window.h"

// Failures show the fields by name.
void PrintTo(const ConditionSetValues& values, std::ostream* out) {
    // The test library finds this printer through the namespace of the argument's type, so it
    // stays outside the unnamed namespace below. A missing value prints as NULL and an empty text
    // as nothing, since the comparisons tell the two apart.
    for (const auto& [column, value] : conditionSetFields(values))
        *out << "\n  " << column.toStdString() << '='
             << (value.isNull() ? std::string("NULL") : value.toString().toStdString());
}

namespace {

// Distinct texts for every field, an empty one, blanks and quotes among them.
ConditionSetValues sample(int seed, bool listMode) {
    ConditionSetValues v;
    v.listMode = listMode;
    // Every page uses up five numbers from its seed's thousand: with seed 1 the first page gets
    // the list " 1001 1002 ", low 1003 and high 1004, and the next starts at 1006. A mixed-up
    // column or page therefore shows as a wrong number.
    int n = seed * 1000;
    for (const ConditionPage& page : conditionPages()) {
        PageSetTexts& t = v.of(page);
        t.list = QStringLiteral(" %1 %2 ").arg(n + 1).arg(n + 2);
        t.low = QString::number(n + 3);
        t.high = QString::number(n + 4);
        n += 5;
    }
    // An empty text has to come back as an empty text and not as a missing value, which on
    // restoring would leave the box alone.
    v.of(conditionPages().front()).low = QString();
    v.of(conditionPages().back()).list = QStringLiteral("x\"y' 遗漏");
    // Every third tick is set, shifted by the seed: seed 1 sets ticks 2 and 5, seed 2 sets 1 and
    // 4. Two samples used together thus differ in their ticks too.
    for (int k = 0; k < kParityTickCount; ++k) v.parity[k] = (k + seed) % 3 == 0;
    // The blank at the end would be lost if saving or reading trimmed the text.
    v.tolerancePercent = QString::number(seed + 10) + QLatin1Char(' ');
    v.toleranceCount = QString::number(seed);
    return v;
}

class Sets : public WorkbenchTest {
  protected:
    QStringList names() { return conditionSetNames(db()); }
    ConditionSetValues stored(const QString& name) {
        const std::optional<ConditionSetValues> values = readConditionSet(db(), name);
        // A missing set is reported here, and the empty values returned instead let the test go on
        // without reading an empty optional.
        EXPECT_TRUE(values) << name.toStdString();
        return values.value_or(ConditionSetValues{});
    }
};

TEST_F(Sets, EveryFieldMakesTheRoundTripAndEveryColumnOfTheTableIsWritten) {
    for (bool listMode : {true, false}) {
        // The flag is written as 1 or 0, so the two rounds save under different names; the quotes
        // check that a name is passed as a value and not pasted into the SQL.
        const QString name = QStringLiteral("我的\"设置\" %1").arg(listMode);
        const ConditionSetValues values = sample(listMode ? 1 : 2, listMode);
        saveConditionSet(db(), name, values);
        EXPECT_EQ(stored(name), values);

        // Ticks and the list mode are stored as -1 / 0, never 1.
        QSqlQuery q = db().exec(
            "SELECT [opt36],[1j],[1o],[2j],[2o],[3j],[3o] FROM [canshu] "
            "WHERE [Name] = ?",
            {name});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), listMode ? -1 : 0);
        for (int k = 0; k < kParityTickCount; ++k)
            EXPECT_EQ(q.value(k + 1).toInt(), *values.parity[k] ? -1 : 0) << k;
    }

    // Name is the key and not among the fields, so it is put in by hand. Column names are compared
    // in lower case because SQLite ignores their case.
    std::set<QString> written{"name"}, table;
    // Even empty values list every column. insert reports false for a name already present, so a
    // column written twice fails here, and the comparison below catches one that is left out.
    for (const auto& [column, value] : conditionSetFields(ConditionSetValues{}))
        EXPECT_TRUE(written.insert(column.toLower()).second) << column.toStdString();
    for (const QString& column : db().columns("canshu")) table.insert(column.toLower());
    // Name and 90 fields. A column added to the table has to be added to the fields and to this
    // number.
    EXPECT_EQ(written.size(), 91u);
    EXPECT_EQ(written, table);
}

TEST_F(Sets, SavingUnderATakenNameReplacesThatSetOnly) {
    saveConditionSet(db(), "A", sample(1, true));
    saveConditionSet(db(), "B", sample(2, false));
    saveConditionSet(db(), "A", sample(3, false));
    // The replaced set moves behind B, so saving again puts in a new row instead of changing the
    // old one in its place.
    EXPECT_EQ(names(), QStringList({"B", "A"}));
    EXPECT_EQ(stored("A"), sample(3, false));
    EXPECT_EQ(stored("B"), sample(2, false));
}

TEST_F(Sets, RowsOfOlderFilesWithRepeatedNamesOrNoValues) {
    // These rows are written by plain SQL because saving through the function would replace the
    // first with the second.
    db().exec("INSERT INTO [canshu]([Name],[sh_1],[1j]) VALUES('dup','1',-1)");
    db().exec("INSERT INTO [canshu]([Name],[sh_1]) VALUES('dup','2')");
    EXPECT_EQ(names(), QStringList({"dup", "dup"}));
    // The last stored row of the name; NULL texts give nothing, so their boxes stay.
    const ConditionSetValues dup = stored("dup");
    const PageSetTexts& sum = dup.of(*findPage("OptSh"));
    EXPECT_EQ(sum.low, "2");
    EXPECT_EQ(sum.high, std::nullopt);
    EXPECT_EQ(sum.list, std::nullopt);
    // The mode and the ticks come back as false where the row gave no value, while texts come back
    // as missing. The tick is set in the first row, so false also shows that the two rows are not
    // blended.
    EXPECT_EQ(dup.listMode, false);
    EXPECT_EQ(dup.parity[0], false);
    EXPECT_EQ(dup.toleranceCount, std::nullopt);

    // A row without the columns (a template step's row of another layout) gives nothing.
    QSqlRecord bare;
    bare.append(QSqlField("Name", QMetaType(QMetaType::QString)));
    // Here the columns themselves are absent, and then the mode and the ticks have no value
    // either, unlike in a row of the table that holds none.
    EXPECT_EQ(conditionSetFromRecord(bare), ConditionSetValues{});

    // Deleting goes by name, so it removes both rows.
    deleteConditionSet(db(), "dup");
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(Sets, AnEmptyTableAndUnknownNames) {
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(readConditionSet(db(), "x"));
    EXPECT_FALSE(conditionSetExists(db(), "x"));
    // Deleting an unknown name has to pass without an error.
    deleteConditionSet(db(), "x");
    saveConditionSet(db(), "y", sample(1, true));
    // The target must not be cleared before the source is known to exist, or y would be lost to a
    // rename that has nothing to move.
    renameConditionSet(db(), "x", "y");  // nothing to rename: y stays
    EXPECT_EQ(stored("y"), sample(1, true));
}

TEST_F(Sets, RenamingOntoATakenNameReplacesThatSet) {
    saveConditionSet(db(), "a\"b", sample(1, true));
    saveConditionSet(db(), "c", sample(2, false));
    // The values move with the name: c afterwards holds what was saved under a"b, and its own
    // former row is gone.
    renameConditionSet(db(), "a\"b", "c");
    EXPECT_EQ(names(), QStringList({"c"}));
    EXPECT_EQ(stored("c"), sample(1, true));
}

TEST_F(Sets, DefaultNamesCarryTheMomentWithoutLeadingZeros) {
    // The year keeps two digits, so 2009 gives 09, while month, day, hour, minute and second are
    // written without padding: 3-5 and 7.4.9.
    const QDateTime march(QDate(2009, 3, 5), QTime(7, 4, 9));
    const QDateTime december(QDate(2010, 12, 25), QTime(23, 59, 58));
    EXPECT_EQ(defaultSaveName(march), "过滤设置保存于09-3-5日7.4.9秒");
    EXPECT_EQ(defaultRenameName(march), "选号名字修改于09-3-5日7.4.9秒");
    EXPECT_EQ(defaultSaveName(december), "过滤设置保存于10-12-25日23.59.58秒");
}

// ---- in a workbench window ----

class WindowSets : public Sets {
  protected:
    void SetUp() override {
        Sets::SetUp();
        // The 20 rows are there to show that saving and restoring a set runs no filter; the count
        // is checked again in expectUntouchedOutsideTheSet.
        fillTable("zuhe", 20);
        // Both areas must be registered before the window is loaded, as the panel lookups below
        // would otherwise find nothing.
        registerConditionArea();
        registerConditionSets();
        window = loadWorkbench(WorkbenchRole::GAganMB);
        ASSERT_TRUE(window);
        area = window->panel<ConditionArea>();
        panel = window->panel<ConditionSetPanel>();
        ASSERT_TRUE(area && panel);
    }

    // Puts the values into the controls directly, the count boxes at "7".
    void show(const ConditionSetValues& v) {
        // The optionals are read without a check, so v needs a value in every field, as sample()
        // gives; values read from a sparse row would not do.
        if (*v.listMode)
            area->Option36().setChecked(true);
        else
            area->Option22().setChecked(true);
        for (const ConditionPage& page : conditionPages()) {
            area->box(page, page.boxes.list).setText(*v.of(page).list);
            area->box(page, page.boxes.low).setText(*v.of(page).low);
            area->box(page, page.boxes.high).setText(*v.of(page).high);
            // The count box of a page is not part of a set. The 7 is a mark by which a restore
            // that wrote to it would be noticed.
            area->box(page, page.boxes.count).setText("7");
        }
        for (int k = 0; k < kParityTickCount; ++k)
            area->Check2(kFirstParityTick + k).setChecked(*v.parity[k]);
        // The indexes run against the order of the names: box 1 takes the percentage and box 0 the
        // count.
        area->TxtRc(1).setText(*v.tolerancePercent);
        area->TxtRc(0).setText(*v.toleranceCount);
    }

    // The picker's answer: a double-click on the row of that name.
    void pickInPicker(const QString& name) {
        // The callback acts while the picker is open and hands back its result, as a user's choice
        // would. A name that is not listed leaves the current row as it was, so the test has to
        // save the set first.
        ui.onModal = [name](QDialog& dialog) {
            // A dialog of another type makes this cast throw, so a wrong window cannot pass for
            // the picker.
            auto& picker = dynamic_cast<frmFind&>(dialog);
            for (int r = 0; r < picker.model().rowCount(); ++r)
                if (picker.model().text(r, 0) == name)
                    picker.grid().setCurrentIndex(picker.model().index(r, 0));
            picker.MSFlexGrid1_DblClick();
            return picker.result();
        };
    }

    // What the sets never carry stays as it was.
    void expectUntouchedOutsideTheSet() {
        // Checks the marks left by show and leaveOutsideStates, so both must have run before the
        // action under test.
        for (const ConditionPage& page : conditionPages())
            EXPECT_EQ(area->box(page, page.boxes.count).text(), "7")
                << page.buttonName().toStdString();
        EXPECT_FALSE(area->ChkBt(2).isChecked());
        EXPECT_TRUE(area->Option1(1).isChecked());
        EXPECT_EQ(rowsIn("zuhe").size(), 20u);
    }

    void leaveOutsideStates() {
        area->ChkBt(2).setChecked(false);
        area->Option1(1).setChecked(true);
    }

    std::unique_ptr<GAgan> window;
    // Both pointers belong to the window's panels and are good for as long as window holds it.
    ConditionArea* area = nullptr;
    ConditionSetPanel* panel = nullptr;
};

TEST_F(WindowSets, SaveStoresEveryControlOfTheSetAndChangesNothing) {
    show(sample(1, true));
    leaveOutsideStates();
    ui.inputAnswers = {QString("设置 \"一\"")};
    panel->Command7().click();

    ASSERT_EQ(ui.inputs.size(), 1u);
    EXPECT_EQ(ui.inputs[0].prompt, "请输入本次的过滤设置名字：");
    EXPECT_EQ(ui.inputs[0].title, "过滤设置保存");
    EXPECT_TRUE(ui.inputs[0].defaultText.startsWith("过滤设置保存于"));
    EXPECT_EQ(stored("设置 \"一\""), sample(1, true));
    // Reading the controls back after the save proves that it did not alter them.
    EXPECT_EQ(readConditionBoxes(*area), sample(1, true));
    expectUntouchedOutsideTheSet();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WindowSets, SaveTakesTheNameAsTypedAndNothingOnCancelOrAnEmptyBox) {
    show(sample(2, false));
    // No value stands for Cancel and an empty text for an emptied box; neither saves. Two blanks
    // do count as a name and are kept untrimmed. That case comes last because its set stays in the
    // table.
    const struct {
        std::optional<QString> answer;
        QStringList expected;
    } cases[] = {
        {std::nullopt, {}},
        {QString(), {}},
        {QString("  "), {"  "}},
    };
    for (const auto& [answer, expected] : cases) {
        ui.inputAnswers = {answer};
        panel->Command7().click();
        EXPECT_EQ(names(), expected);
    }
}

TEST_F(WindowSets, SaveUnderATakenNameAsksBeforeReplacing) {
    saveConditionSet(db(), "A", sample(5, false));
    show(sample(1, true));
    // One name is queued for each press. The first is answered with No and must leave seed 5 in
    // place, the second with Yes.
    ui.inputAnswers = {QString("A"), QString("A")};
    ui.messageAnswers = {MsgResult::No, MsgResult::Yes};

    panel->Command7().click();
    EXPECT_EQ(stored("A"), sample(5, false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(ui.messages[0].text.contains("“A”"));

    panel->Command7().click();
    EXPECT_EQ(names(), QStringList({"A"}));
    EXPECT_EQ(stored("A"), sample(1, true));
}

TEST_F(WindowSets, RestoringAListModeSetFillsTheListsAndTheToleranceOnly) {
    saveConditionSet(db(), "L\"1", sample(1, true));
    show(sample(50, false));
    leaveOutsideStates();
    // In range mode the frame is hidden, so finding it shown after the restore proves that the
    // mode switch reached the layout and not just the option button.
    ASSERT_TRUE(area->Frame10().isHidden());
    pickInPicker("L\"1");
    panel->Command6().click();

    EXPECT_EQ(ui.modalsShown, QStringList({"frmFind"}));
    EXPECT_TRUE(area->Option36().isChecked());
    EXPECT_FALSE(area->Frame10().isHidden());
    // The expectation starts from what the window showed, seed 50, and takes over the lists and
    // the tolerance of seed 1. Bounds and ticks keep seed 50, although the stored row has values
    // for them as well.
    ConditionSetValues expected = sample(50, false);
    expected.listMode = true;
    for (const ConditionPage& page : conditionPages())
        expected.of(page).list = sample(1, true).of(page).list;
    expected.tolerancePercent = sample(1, true).tolerancePercent;
    expected.toleranceCount = sample(1, true).toleranceCount;
    EXPECT_EQ(readConditionBoxes(*area), expected);
    expectUntouchedOutsideTheSet();
}

TEST_F(WindowSets, RestoringARangeModeSetFillsBoundsTicksAndTolerance) {
    saveConditionSet(db(), "R", sample(1, false));
    // A field without a value leaves its box as it is.
    db().exec("UPDATE [canshu] SET [shgw_1] = NULL");
    show(sample(50, true));
    leaveOutsideStates();
    ASSERT_FALSE(area->Frame10().isHidden());
    pickInPicker("R");
    panel->Command6().click();

    // Clearing the list option selects no other option of its group, and the bound boxes the
    // pages now filter by come into view.
    EXPECT_FALSE(area->Option36().isChecked());
    EXPECT_FALSE(area->Option22().isChecked());
    EXPECT_FALSE(area->Option21().isChecked());
    EXPECT_TRUE(area->Frame10().isHidden());
    // The other way round from list mode: the stored set gives bounds, ticks and tolerance, while
    // the lists stay as shown, even though the row holds lists too.
    ConditionSetValues expected = sample(1, false);
    for (const ConditionPage& page : conditionPages())
        expected.of(page).list = sample(50, true).of(page).list;
    // This column was set to NULL above, so its box still shows the text of seed 50.
    expected.of(*findPage("OptShgw")).low = sample(50, true).of(*findPage("OptShgw")).low;
    EXPECT_EQ(readConditionBoxes(*area), expected);
    expectUntouchedOutsideTheSet();
}

TEST_F(WindowSets, ClosingThePickerOrAnEmptyTableRestoresNothing) {
    show(sample(50, true));
    panel->Command6().click();  // empty table, the picker closed
    saveConditionSet(db(), "R", sample(1, false));
    panel->Command6().click();  // the picker closed without a choice
    // The picker opens on an empty table too, so both clicks are counted; without a callback no
    // row gets chosen.
    EXPECT_EQ(ui.modalsShown, QStringList({"frmFind", "frmFind"}));
    EXPECT_EQ(readConditionBoxes(*area), sample(50, true));
    EXPECT_TRUE(ui.messages.empty());
}

// ---- the picker, driven by the mouse ----

class Picker : public Sets {
  protected:
    void open() {
        picker = std::make_unique<frmFind>(db());
        picker->show();
        // The mouse helpers below need real positions, which exist only once the window is laid
        // out and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }
    QWidget* viewport() const { return picker->grid().viewport(); }
    // Mouse events go to the grid's viewport, and visualRect answers in the same coordinates, so
    // no conversion is needed.
    QPoint rowPoint(int row) const {
        return picker->grid().visualRect(picker->model().index(row, 0)).center();
    }
    // Five pixels above the lower edge, which is free of rows only while the list is short.
    QPoint belowRows() const { return {10, viewport()->height() - 5}; }
    QStringList listed() const {
        QStringList rows;
        for (int r = 0; r < picker->model().rowCount(); ++r) rows << picker->model().text(r, 0);
        return rows;
    }
    void rightClick(const QPoint& at, const QString& item) {
        // The menu runs inside the click, so its answer has to be queued beforehand.
        ui.popupAnswers = {item};
        QTest::mouseClick(viewport(), Qt::RightButton, {}, at);
    }

    std::unique_ptr<frmFind> picker;
};

// Names wider than four fifths of the picker show whole, after a rename too.
TEST_F(Picker, TheNameColumnHoldsTheLongestName) {
    const QString longName = "过滤设置保存于二六年十二月十二日十五点十九分十四秒";  // 25
    saveConditionSet(db(), "短", sample(1, true));
    saveConditionSet(db(), longName, sample(1, true));
    open();
    const auto holds = [&](const QString& name) {
        // Six pixels are asked for beyond the bare text width, as a cell does not use its full
        // width for the text.
        const int needed = picker->grid().fontMetrics().horizontalAdvance(name) + 6;
        return picker->grid().columnWidth(0) >= needed;
    };
    // Guards the test itself: if the name fitted into the usual 277 pixels, the column would be
    // wide enough without any adjustment and nothing would be proved.
    ASSERT_GT(picker->grid().fontMetrics().horizontalAdvance(longName), 277);
    EXPECT_TRUE(holds(longName));
    ui.inputAnswers = {longName + longName};
    rightClick(rowPoint(0), "mnuName");
    EXPECT_TRUE(holds(longName + longName));
    // A name wider than the picker is read to its end by scrolling sideways.
    const QTableView& grid = picker->grid();
    QCoreApplication::processEvents();  // the grid lays out its scroll range after a resize
    // What sticks out is the column width less the viewport width; the bar must travel at least
    // that far for the end of the name to be seen.
    EXPECT_GE(grid.horizontalScrollBar()->maximum(),
              grid.columnWidth(0) - grid.viewport()->width());
}

// Another program holding the file's write lock is named as the reason, with no statement.
TEST_F(Picker, ADeleteRefusedByAnotherProgramsLockSaysSoInChinese) {
    saveConditionSet(db(), "一", sample(1, true));
    open();
    // SQLite retries for this many milliseconds before giving up, so a short limit brings the
    // refusal quickly.
    db().exec("PRAGMA busy_timeout = 50");  // the lock outlasts any wait
    const DbPtr other = Database::open(db().path());
    // IMMEDIATE takes the write lock at once, without changing anything; a plain BEGIN would not
    // take it until the first write and the delete would go through.
    other->exec("BEGIN IMMEDIATE");
    rightClick(rowPoint(0), "mnuDel");
    other->exec("ROLLBACK");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "数据库读写错误，本次操作没有改变任何数据：\n"
              "文件正被另一个程序使用，请关闭那个程序后再试。");
    EXPECT_EQ(listed(), QStringList({"一"}));
}

TEST_F(Picker, ListsChoosesDeletesAndRenamesTheRowUnderThePointer) {
    for (const char* name : {"一", "含\"引号", "三"}) saveConditionSet(db(), name, sample(1, true));
    db().exec("INSERT INTO [canshu]([Name]) VALUES('三')");  // an older file's second row
    open();
    EXPECT_EQ(picker->windowTitle(), "过滤设置保存（双击指定调用该期）");
    EXPECT_EQ(picker->model().headerData(0, Qt::Horizontal, Qt::DisplayRole), "Name");
    EXPECT_EQ(listed(), QStringList({"一", "含\"引号", "三", "三"}));
    // 5190 * 4 / 5 = 4152 twips, and at 15 twips to a pixel that is 276.8, rounded to 277. These
    // names are short enough not to widen it.
    EXPECT_EQ(picker->grid().columnWidth(0), 277);  // four fifths of 5190 twips

    // The menu acts on the row pointed at, not on the current one.
    picker->grid().setCurrentIndex(picker->model().index(0, 0));
    rightClick(rowPoint(1), "mnuDel");
    EXPECT_EQ(listed(), QStringList({"一", "三", "三"}));
    // The row pointed at is the second of two with this name; both disappear, because the delete
    // goes by name and not by row.
    rightClick(rowPoint(2), "mnuDel");  // every set of the name
    EXPECT_EQ(listed(), QStringList({"一"}));

    saveConditionSet(db(), "二", sample(2, false));
    // Cancel, an empty box and a real name, one for each round of the loop, so three prompts
    // appear and just the last changes the list.
    ui.inputAnswers = {std::nullopt, QString(), QString("新\"名")};
    for (int i = 0; i < 3; ++i) {
        picker->Form_Activate();
        rightClick(rowPoint(0), "mnuName");
    }
    ASSERT_EQ(ui.inputs.size(), 3u);
    EXPECT_EQ(ui.inputs[0].prompt, "请输入本次修改的选号名字：");
    EXPECT_EQ(ui.inputs[0].title, "选号名字修改");
    EXPECT_TRUE(ui.inputs[0].defaultText.startsWith("选号名字修改于"));
    // The renamed set keeps its first place, unlike one saved again, which moves to the end.
    EXPECT_EQ(listed(), QStringList({"新\"名", "二"}));  // Cancel and an empty box rename nothing

    // Onto a taken name only when the user agrees.
    ui.inputAnswers = {QString("二")};
    ui.messageAnswers = {MsgResult::Yes};
    rightClick(rowPoint(0), "mnuName");
    EXPECT_EQ(listed(), QStringList({"二"}));
    // The name was held by a set of seed 2; finding seed 1 proves that the renamed set survived
    // and the one in its way was dropped.
    EXPECT_EQ(stored("二"), sample(1, true));

    // This comes before the double-click on a row, because that one closes the picker. A
    // double-click on empty ground must neither choose the current row nor close it.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, belowRows());
    EXPECT_FALSE(picker->ChosenSettingName);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(picker->ChosenSettingName, "二");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Accepted);
}

TEST_F(Picker, AnEmptyTableListsNothingAndOffersNoMenu) {
    open();
    EXPECT_EQ(picker->model().rowCount(), 0);
    rightClick(belowRows(), "mnuDel");
    EXPECT_TRUE(ui.popupsShown.isEmpty());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, belowRows());
    EXPECT_FALSE(picker->ChosenSettingName);
    // Called directly, past the menu, the handlers still have to cope with no row: neither may ask
    // for a name or fail.
    picker->mnuDel_Click();
    picker->mnuName_Click();
    EXPECT_TRUE(ui.inputs.empty());
}

}  // namespace
