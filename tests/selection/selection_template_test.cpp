// The selection template: the window's add and delete on Xhmb, and the run of its steps.
#include "selection/selection_template.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include "selection/saved_selections.h"
#include "selection/text_grid_model.h"
#include "selection_fixture.h"

namespace {

// Tests the selection template from two sides: the window that edits its steps, and runTemplate,
// which turns steps into picks. The helper add() goes through the window and its prompts, after
// which stored() reads the table and gridRows() the grid, so the two can be compared. The helper
// run() skips window and table and hands a list of steps straight to runTemplate. A step is a
// number, a kind and a parameter, whose meaning depends on the kind: how many digits, a limit for
// omissions, or the number of a saved selection.
class SelectionTemplateTest : public SelectionTest {
  protected:
    frmSltnum& window() {
        frmSltnum* w = frmSltnum::instance() ? frmSltnum::instance() : frmSltnum::showWindow();
        // ASSERT_NE returns without a value, which a function returning a reference cannot do, so
        // this only records the failure.
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Selects the kind in List1 and presses the add button.
    void add(int kind, std::optional<QString> answer = QStringLiteral("10")) {
        frmSltnum& w = window();
        w.findChild<QListWidget*>("List1")->setCurrentRow(kind);
        // The saved-selection kind asks the picker and not the input box, so an answer set for it
        // would stay unused.
        if (kind != kSavedSelectionKind) ui.inputAnswers = {answer};
        w.Command1_Click();
    }
    // Each step as number, kind and parameter, read from the database and not from the window.
    std::vector<std::array<int, 3>> stored() {
        std::vector<std::array<int, 3>> steps;
        for (const TemplateStep& s : readTemplate(*g.dbFilnum))
            steps.push_back({s.Idx, s.cmd, s.nmb});
        return steps;
    }
    // Includes the empty row that follows the last step, so a template of n steps gives n + 1
    // rows.
    std::vector<QStringList> gridRows() {
        std::vector<QStringList> rows;
        const TextGridModel& model = window().model();
        for (int r = 0; r < model.rowCount(); ++r)
            rows.push_back({model.text(r, 0), model.text(r, 1)});
        return rows;
    }
    // Sets the percentages of digits 0 to 9 at one position. The statement updates and never
    // inserts, so the ten digit rows must already be in Gailv. The column name is put into the
    // text because SQL cannot bind one as a parameter.
    void setGailv(int p, const std::array<double, 10>& percents) {
        for (int d = 0; d <= 9; ++d)
            g.dbHistory->exec(
                QStringLiteral("UPDATE Gailv SET Gailv%1 = ? WHERE Number1 = ?").arg(p),
                {percents[d], d});
    }
    // Takes pairs of kind and parameter and numbers them from 1 in the order given.
    void run(const std::vector<std::pair<int, int>>& steps) {
        std::vector<TemplateStep> list;
        for (const auto& [cmd, nmb] : steps)
            list.push_back({static_cast<int>(list.size()) + 1, cmd, nmb});
        runTemplate(list, g.dbHistory.get(), g.dbSave.get(), picks);
    }
};

TEST_F(SelectionTemplateTest, WindowShowsTheKindsAndAnEmptyTemplate) {
    frmSltnum& w = window();
    EXPECT_EQ(w.windowTitle(), "选号模板");
    auto* list = w.findChild<QListWidget*>("List1");
    // Kinds 0 to 4 concern no single position. From 5 on they come in pairs, high then low, for
    // positions 1 to 7: the low kind of position p is 4 + 2p, so 10 is position 3 and 18 is
    // position 7.
    ASSERT_EQ(list->count(), 19);
    EXPECT_EQ(list->item(0)->text(), "选择各位高频号码");
    EXPECT_EQ(list->item(4)->text(), "添加历史选号号码");
    EXPECT_EQ(list->item(10)->text(), "选择3位低频号码");
    EXPECT_EQ(list->item(18)->text(), "选择7位低频号码");
    EXPECT_EQ(w.model().title(0), "执行步骤");
    EXPECT_EQ(w.model().title(1), "概率选号数目/遗漏最值");
    EXPECT_EQ(gridRows(), (std::vector<QStringList>{{"", ""}}));  // Rows = 2
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(&window(), &w);  // shown again, not loaded again
}

TEST_F(SelectionTemplateTest, LoadRestoresAMissingFilterDatabaseAndEndsOnABrokenOne) {
    // The connection is closed before its file is removed; an open file may refuse removal on some
    // systems, and a live connection would hide that the file is gone.
    g.dbFilnum.reset();
    ASSERT_TRUE(QFile::remove(user.filnumPath()));
    ASSERT_NE(frmSltnum::showWindow(), nullptr);  // a fresh copy of the template
    EXPECT_TRUE(QFile::exists(user.filnumPath()));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(gridRows(), (std::vector<QStringList>{{"", ""}}));

    // The window has to go first: only a new load reads the template table again and meets the
    // missing one.
    delete frmSltnum::instance();
    g.dbFilnum->exec("DROP TABLE Xhmb");
    EXPECT_EQ(frmSltnum::showWindow(), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "数据库读写错误,程序即将退出!");
    EXPECT_EQ(ui.messages[0].title, "数据库错误");
}

TEST_F(SelectionTemplateTest, EachKindAsksItsOwnQuestionAndDefaults) {
    struct Case {
        int kind;
        const char* title;
        const char* defaultText;
        const char* prompt;
        const char* gridText;
    };
    const Case cases[] = {
        {0, "高频选号", "10",
         "请在下面填写所有位需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到底"
         "自动检索相应个数的号码并选号",
         "各位多个高频号码"},
        {1, "低频选号", "10",
         "请在下面填写所有位需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从高到底"
         "自动检索相应个数的号码并选号",
         "各位多个低频号码"},
        {2, "高次遗漏选号", "6",
         "请在下面填写需要选择的遗漏次数高于的条件（比如填“6”将选择遗漏次数大于或等于“6”的号码），"
         "软件将自动检索相应号码并选号",
         "选择遗漏高次号码"},
        {3, "低次遗漏选号", "3",
         "请在下面填写需要选择的遗漏次数低于的条件（比如填“3”将选择遗漏次数小于或等于“3”的号码），"
         "软件将自动检索相应号码并选号",
         "选择遗漏低次号码"},
        {5, "高频选号", "10",
         "请在下面填写1位需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到底自动"
         "检索相应个数的号码并选号",
         "1位多个高频号码"},
        {8, "低频选号", "10",
         "请在下面填写2位需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从高到底自动"
         "检索相应个数的号码并选号",
         "2位多个低频号码"},
        {10, "低频选号", "10",
         "请在下面填写3有位需要选择的历史号码中低频（出现概率比较小）的号码的个数，软件将从高到底自"
         "动检索相应个数的号码并选号",
         "3位多个低频号码"},
        {17, "高频选号", "10",
         "请在下面填写7位需要选择的历史号码中高频（出现概率比较大）的号码的个数，软件将从高到底自动"
         "检索相应个数的号码并选号",
         "7位多个高频号码"},
    };
    for (const Case& c : cases) {
        // The prompts pile up over the loop, so they are cleared for the count and index 0 to
        // speak of this case alone.
        ui.inputs.clear();
        add(c.kind, c.defaultText);  // accepting the default
        ASSERT_EQ(ui.inputs.size(), 1u) << c.kind;
        EXPECT_EQ(ui.inputs[0].title, c.title) << c.kind;
        EXPECT_EQ(ui.inputs[0].defaultText, c.defaultText) << c.kind;
        EXPECT_EQ(ui.inputs[0].prompt, c.prompt) << c.kind;
        // The steps pile up as well, so the one just added is the last stored, directly above the
        // empty row.
        EXPECT_EQ(gridRows().at(stored().size() - 1), (QStringList{c.gridText, c.defaultText}));
    }
    // Eight cases have run, so the last step has number 8, with kind 17 and parameter 10.
    EXPECT_EQ(stored().back(), (std::array<int, 3>{8, 17, 10}));
    EXPECT_EQ(window().currentRow(), 8);  // the last step's row
}

TEST_F(SelectionTemplateTest, EveryKindIsStoredAndListedUnderItsOwnText) {
    struct Row {
        const char* gridText;
        const char* title;
        const char* defaultText;
    };
    // Indexed by kind, so the order is part of the data. A null title marks the kind that asks the
    // picker instead of the input box.
    const Row rows[kStepKindCount] = {
        {"各位多个高频号码", "高频选号", "10"},    {"各位多个低频号码", "低频选号", "10"},
        {"选择遗漏高次号码", "高次遗漏选号", "6"}, {"选择遗漏低次号码", "低次遗漏选号", "3"},
        {"添加历史选号号码", nullptr, nullptr},    {"1位多个高频号码", "高频选号", "10"},
        {"1位多个低频号码", "低频选号", "10"},     {"2位多个高频号码", "高频选号", "10"},
        {"2位多个低频号码", "低频选号", "10"},     {"3位多个高频号码", "高频选号", "10"},
        {"3位多个低频号码", "低频选号", "10"},     {"4位多个高频号码", "高频选号", "10"},
        {"4位多个低频号码", "低频选号", "10"},     {"5位多个高频号码", "高频选号", "10"},
        {"5位多个低频号码", "低频选号", "10"},     {"6位多个高频号码", "高频选号", "10"},
        {"6位多个低频号码", "低频选号", "10"},     {"7位多个高频号码", "高频选号", "10"},
        {"7位多个低频号码", "低频选号", "10"},
    };
    std::vector<std::array<int, 3>> expected;
    for (int kind = 0; kind < kStepKindCount; ++kind) {
        ui.inputs.clear();
        // 100 + kind differs for each kind and from every default, so a default stored in place of
        // the answer, or a parameter under the wrong step, would show.
        add(kind, QString::number(100 + kind));
        // The saved-selection kind asks the picker, which was closed without a choice.
        const int nmb = kind == kSavedSelectionKind ? 0 : 100 + kind;
        expected.push_back({kind + 1, kind, nmb});
        if (rows[kind].title) {
            ASSERT_EQ(ui.inputs.size(), 1u) << kind;
            EXPECT_EQ(ui.inputs[0].title, rows[kind].title) << kind;
            EXPECT_EQ(ui.inputs[0].defaultText, rows[kind].defaultText) << kind;
        } else {
            EXPECT_TRUE(ui.inputs.empty());
        }
    }
    EXPECT_EQ(stored(), expected);
    const std::vector<QStringList> grid = gridRows();
    // One row for each step plus the empty row at the end.
    ASSERT_EQ(grid.size(), kStepKindCount + 1u);
    for (int kind = 0; kind < kStepKindCount; ++kind)
        EXPECT_EQ(grid[kind],
                  (QStringList{rows[kind].gridText, QString::number(expected[kind][2])}));
    EXPECT_EQ(grid.back(), (QStringList{"", ""}));
}

TEST_F(SelectionTemplateTest, ParameterKeepsThePreviousValueWhenTheAnswerFails) {
    struct Case {
        std::optional<QString> answer;
        int stored;
    };
    // The order matters, as each failed answer falls back on the value before it. Cancel at the
    // start gives 0. Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Text,
    // 40000 (too large for a signed 16-bit number) and a later Cancel all keep 14, while a
    // negative number is accepted.
    const Case cases[] = {{std::nullopt, 0}, {"12.5", 12},       {"13.5", 14}, {"abc", 14},
                          {"40000", 14},     {std::nullopt, 14}, {"-3", -3}};
    for (const Case& c : cases) {
        add(2, c.answer);
        EXPECT_EQ(stored().back()[2], c.stored) << c.answer.value_or("<Cancel>").toStdString();
    }
}

TEST_F(SelectionTemplateTest, SavedSelectionKindTakesThePickersAnswer) {
    pick(1, {3});
    saveSelection(*g.dbSave, "s");
    ui.onModal = [](QDialog& dialog) {
        auto& picker = static_cast<frmnmFind&>(dialog);
        picker.grid().setCurrentIndex(picker.model().index(0, 0));
        picker.MSFlexGrid1_DblClick();
        return dialog.result();
    };
    add(kSavedSelectionKind);
    ui.onModal = nullptr;  // closed without a choice
    add(kSavedSelectionKind);
    // The second step holds 0 and not the earlier 1: unlike a cancelled input, a picker closed
    // without a choice does not keep the previous value.
    EXPECT_EQ(stored(), (std::vector<std::array<int, 3>>{{1, 4, 1}, {2, 4, 0}}));
    EXPECT_TRUE(ui.inputs.empty());
}

TEST_F(SelectionTemplateTest, AddWithoutSelectedKindStoresNothing) {
    // A newly loaded window has no kind selected, so the button must neither ask nor store.
    window().Command1_Click();
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(ui.inputs.empty());
}

TEST_F(SelectionTemplateTest, DeleteRemovesTheCurrentRowsStepAndRenumbers) {
    add(0, "1");
    add(2, "2");
    add(3, "3");
    frmSltnum& w = window();
    auto* grid = w.findChild<QTableView*>("MSFlexGrid1");
    grid->setCurrentIndex(w.model().index(1, 0));  // grid row 2
    w.Command2_Click();
    // Model row 1 is the step numbered 2. With it gone, the step of kind 3 moves from number 3 to
    // 2, so the numbers stay without a gap.
    EXPECT_EQ(stored(), (std::vector<std::array<int, 3>>{{1, 0, 1}, {2, 3, 3}}));
    EXPECT_EQ(gridRows(), (std::vector<QStringList>{
                              {"各位多个高频号码", "1"}, {"选择遗漏低次号码", "3"}, {"", ""}}));

    // This row belongs to no step, so a delete on it must leave both steps alone.
    grid->setCurrentIndex(w.model().index(2, 0));  // the empty last row
    w.Command2_Click();
    EXPECT_EQ(stored().size(), 2u);

    add(5, "4");
    w.Command2_Click();  // right after an addition: the last step
    EXPECT_EQ(stored(), (std::vector<std::array<int, 3>>{{1, 0, 1}, {2, 3, 3}}));
}

TEST_F(SelectionTemplateTest, TemplateLastsAcrossOpeningsAndRunsFromTheWindow) {
    setGailv(1, {0, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    add(5, "2");
    // Destroys the window, so what the next one shows can only come from the database.
    delete frmSltnum::instance();
    frmSltnum& reopened = window();
    EXPECT_EQ(gridRows().size(), 2u);
    EXPECT_EQ(reopened.currentRow(), 1);
    reopened.findChild<QPushButton*>("Command3")->click();
    // Kind 5 takes the two highest percentages of position 1, which are digit 1 with 9 and digit 2
    // with 8. The button passes no pick object, so the picks arrive through the main window set by
    // the fixture.
    EXPECT_EQ(picksAt(1), (std::vector<int>{1, 2}));
}

TEST_F(SelectionTemplateTest, RunAppliesStepsInTableOrder) {
    setGailv(1, {0, 9, 8, 7, 6, 5, 4, 3, 2, 1});  // highest first: 1, 2, 3, ...
    setGailv(2, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    // The column ylqs1d holds the omissions of digit d at position 1. Only digits 0 and 9 reach
    // the limit of 8 used below, with 9 and 8; the columns of the other positions stay null and
    // must add no pick.
    g.dbHistory->exec(
        "INSERT INTO Ylqs(ylqs10, ylqs11, ylqs12, ylqs13, ylqs14, ylqs15, ylqs16, "
        "ylqs17, ylqs18, ylqs19) VALUES(9, 0, 0, 0, 0, 0, 0, 0, 0, 8)");
    pick(1, {1});
    pick(3, {5});
    saveSelection(*g.dbSave, "s");  // 1 at position 1, 5 at position 3
    // The picks served only to fill the saved row, and the run has to start from none.
    for (int p = 1; p <= 3; ++p) pickWholePosition(p, kClearPicks);

    // Position 1 grows to 1, 2, then to 1, 2, 0, 9, and the saved selection toggles 1 off and puts
    // 5 at position 3. Kind 7 takes one digit at position 2. Kinds 11 and 18 mean positions 4 and
    // 7, which pick nothing, and 19 is no kind at all.
    run({{5, 2}, {2, 8}, {4, 1}, {7, 1}, {11, 5}, {18, 5}, {19, 5}});
    EXPECT_EQ(picksAt(1), (std::vector<int>{2, 0, 9}));  // 1, 2; then 0, 9; then 1 toggled off
    EXPECT_EQ(picksAt(2), (std::vector<int>{0}));        // equal percentages: ascending
    EXPECT_EQ(picksAt(3), (std::vector<int>{5}));
}

TEST_F(SelectionTemplateTest, RunningTwiceTakesTheNextDigitsAndTogglesSavedOnesBack) {
    setGailv(1, {0, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    pick(2, {6});
    saveSelection(*g.dbSave, "s");
    pickWholePosition(2, kClearPicks);
    const std::vector<std::pair<int, int>> steps{{0, 1}, {4, 1}};
    run(steps);
    EXPECT_EQ(picksAt(1), (std::vector<int>{1}));
    // Kind 0 takes one digit at each position, here 0, and the saved selection then adds 6.
    EXPECT_EQ(picksAt(2), (std::vector<int>{0, 6}));
    // A digit already picked is passed over, so position 1 takes 2 and position 2 takes 1.
    // Position 2 is then 0, 6, 1 until the saved 6 is toggled off.
    run(steps);
    EXPECT_EQ(picksAt(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(picksAt(2), (std::vector<int>{0, 1}));  // 6 toggled off again
}

TEST_F(SelectionTemplateTest, StepsThatPickNothing) {
    saveSelection(*g.dbSave, "empty");
    // In turn: a count of zero, a negative count, no saved selection, a number no row has,
    // omissions without data, and an unknown kind. With the table empty, even the limit 0 matches
    // nothing.
    run({{0, 0}, {5, -2}, {4, 0}, {4, 77}, {2, 0}, {-1, 3}});  // Ylqs has no row
    // Checks the calls and not the picks, so two toggles that cancel out would still be noticed.
    EXPECT_TRUE(picks.calls.empty());
    // Positions 4 to 7 are no positions of the game, whatever the ranking and the count.
    setGailv(1, {0, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    for (int cmd = 11; cmd <= 18; ++cmd) run({{cmd, 5}});
    EXPECT_TRUE(picks.calls.empty());
    run({});
    EXPECT_TRUE(picks.calls.empty());
}

}  // namespace
