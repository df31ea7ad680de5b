// The filter template: recording steps from right clicks, the selector's range, the step
// viewer's descriptions and restores, deleting from the end, and the replay, which must leave
// the table as pressing the recorded buttons does.
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "workbench/filters/integrated_panel.h"
#include "workbench/filters/super_filters_fixture.h"
#include "workbench/group_template.h"
#include "workbench/templates/template_panel.h"

namespace {

// Drives the template panel through real widgets and handlers, then checks the result in the
// [moban] steps and the combination tables. Every test opens its window with openTemplate, and the
// references it takes from that window stay valid only while `window` lives.
class TemplateTest : public SuperFiltersTest {
  protected:
    void SetUp() override {
        SuperFiltersTest::SetUp();
        setHistory({{3, 0, 1}, {5, 5, 1}, {7, 2, 9}, {0, 0, 0}, {3, 5, 4}});
    }

    // The panels are registered before loadWorkbench, so that the window can be built with them.
    // The checks are EXPECT and not ASSERT because a fatal assertion can only return from a void
    // function.
    TemplatePanel& openTemplate(WorkbenchRole role = WorkbenchRole::GAganMB) {
        registerConditionArea();
        registerIntegratedFilter();
        registerSuperFilters();
        registerFilterTemplate();
        window = loadWorkbench(role);
        EXPECT_TRUE(window);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window->panel<TemplatePanel>();
    }

    // The answers are queued before the press, since the prompts take them while the press is
    // being handled. For "Option25(1)" the answers 3, 1, 4, 7 are first the count and then the
    // three digits. A left press runs the filter, a right press leads to the popup menu.
    void press(const QString& name, const QStringList& answers, Qt::MouseButton button) {
        for (const QString& a : answers) ui.inputAnswers.push_back(a);
        QTest::mousePress(window->panel<SuperFilterPanel>()->button(name), button);
    }
    // The menu choice "mnuAdf" has to be waiting before the right press, because the menu is
    // answered from the queue; an empty choice stands for a dismissed menu.
    void record(const QString& name, const QStringList& answers) {
        ui.popupAnswers.push_back("mnuAdf");
        press(name, answers, Qt::RightButton);
    }
    // Calls the handlers directly with 2 as the right button. Command 2 records the inversion of
    // everything, and any other value goes to Command3, the inversion of the last operation.
    void recordInvert(int16_t command) {
        ui.popupAnswers.push_back("mnuAdf");
        command == 2 ? window->Command2_MouseUp(2, 0, 0, 0) : window->Command3_MouseUp(2, 0, 0, 0);
    }

    // Reads in insertion order and not sorted by idx, so a gap, a duplicate or a wrongly ordered
    // number shows up in the comparison.
    std::vector<int> idxColumn() {
        std::vector<int> values;
        QSqlQuery q = db().exec("SELECT [idx] FROM [moban] ORDER BY rowid");
        while (q.next()) values.push_back(q.value(0).toInt());
        return values;
    }

    // Every combination's state and reason.
    std::vector<QString> table() {
        // Sorted by idx, so that two snapshots compare row by row. The undo column preunslt is not
        // part of a row; a test that depends on it has to query it.
        std::vector<QString> rows;
        QSqlQuery q = db().exec("SELECT [idx], [unslt], [Fliter] FROM [zuhe] ORDER BY [idx]");
        while (q.next())
            rows.push_back(q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                           q.value(2).toString());
        return rows;
    }

    // Array controls are found under names such as "Check1(0)". The name must exist with the
    // requested type, as the pointer is dereferenced straight after the check.
    template <typename T>
    T& control(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return *found;
    }
};

TEST_F(TemplateTest, RecordingAppendsNumberedStepsAndTheSelectorFollowsWithoutViewing) {
    TemplatePanel& panel = openTemplate();
    recordInvert(1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(panel.HScroll1().maximum(), 1);
    recordInvert(2);
    record("Option2", {"10"});
    EXPECT_EQ(idxColumn(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lastStep().value("intCmdnb").toInt(), StepHistoryOddEven);
    EXPECT_EQ(lastStep().value("sknum").toInt(), 10);
    EXPECT_EQ(panel.HScroll1().maximum(), 3);
    // Only the maximum grows from 1 to 3. The position stays at 1, so no change of value occurs
    // and the viewer's label is still empty.
    EXPECT_EQ(panel.HScroll1().value(), 1);
    EXPECT_TRUE(panel.Label3().text().isEmpty());  // the viewer ran not

    ui.popupAnswers.push_back("");  // dismissed: nothing recorded
    window->Command2_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(steps(), 3);
    EXPECT_TRUE(out().empty());  // a right click runs no filter
}

TEST_F(TemplateTest, TheViewerDescribesEachKindAndRestoresNumberSteps) {
    TemplatePanel& panel = openTemplate();
    recordInvert(1);
    record("Option2", {"30"});
    record("Option25(1)", {"3", "1", "4", "7"});
    record("Option25(0)", {"1", "6"});
    const std::vector<std::pair<int, QString>> cases = {
        {1, "模板过滤第1步，使用“上次反选(&R)”按钮功能"},
        {2, "模板过滤第2步，使用“历史奇偶检索滤”单选按钮功能，检索期数为：30"},
        {3, "模板过滤第3步，使用“相生号过滤”单选按钮功能，总个数为：3，分别为：1，4，7。"},
        {4, "模板过滤第4步，使用“相克号过滤”单选按钮功能，总个数为：1，分别为：6。"},
    };
    // The viewer runs on a change of position: walk down from the last step.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        const auto& [step, text] = *it;
        panel.HScroll1().setValue(step);
        EXPECT_EQ(panel.Label3().text(), text) << step;
    }
    // The loop above ended on step 1. After the state is cleared, the selector goes to 2 and back
    // to 3, because setting a value it already has would not run the viewer.
    panel.HScroll1().setValue(3);
    window->state().EnteredDigits = {};
    window->state().PendingStepKind = 0;
    panel.HScroll1().setValue(2);
    panel.HScroll1().setValue(3);
    EXPECT_EQ(window->state().PendingStepKind, StepGenerateNumbers);
    EXPECT_EQ(window->state().StepCount.toInt(), 3);
    // Entered digits count from 1: the recorded digits 1, 4, 7 fill slots 1 to 3, so slot 3 holds
    // 7.
    EXPECT_EQ(window->state().EnteredDigits[3], 7);
    EXPECT_EQ(steps(), 4);  // browsing changes no table
    EXPECT_TRUE(out().empty());
}

TEST_F(TemplateTest, DeletingRemovesTheLastStepAndMovesTheSelectorOffIt) {
    TemplatePanel& panel = openTemplate();
    recordInvert(1);
    recordInvert(2);
    record("Option2", {"4"});
    // Selects the step about to be deleted, which forces the selector from 3 to 2 and makes the
    // viewer describe step 2.
    panel.HScroll1().setValue(3);
    QTest::mouseClick(&panel.Command5(), Qt::LeftButton);
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(panel.HScroll1().maximum(), 2);
    EXPECT_EQ(panel.HScroll1().value(), 2);
    EXPECT_EQ(panel.Label3().text(), "模板过滤第2步，使用“全部反选(&L)”按钮功能");

    // The selector stands on step 1 of two, yet step 2 must go: deletion works from the end and
    // ignores the selected position.
    panel.HScroll1().setValue(1);
    QTest::mouseClick(&panel.Command4(), Qt::LeftButton);  // the same operation
    EXPECT_EQ(idxColumn(), (std::vector<int>{1}));
    EXPECT_EQ(panel.HScroll1().value(), 1);
    QTest::mouseClick(&panel.Command4(), Qt::LeftButton);
    QTest::mouseClick(&panel.Command5(), Qt::LeftButton);  // empty: nothing happens
    EXPECT_EQ(steps(), 0);
    // With no steps the maximum stays at 1 and not 0. The position does not change either, so the
    // label keeps the text of the deleted step.
    EXPECT_EQ(panel.HScroll1().maximum(), 1);
    EXPECT_EQ(panel.Label3().text(), "模板过滤第1步，使用“上次反选(&R)”按钮功能");

    recordInvert(2);  // append after delete takes the freed number
    EXPECT_EQ(idxColumn(), (std::vector<int>{1}));
    EXPECT_TRUE(ui.messages.empty());
}

// Records four steps, presses the same four buttons by hand for a reference table, resets with
// Command1 and replays. Recording filters nothing, so the presses start from an untouched table.
// The two inversions make the outcome depend on the order of the steps.
TEST_F(TemplateTest, ReplayLeavesTheTableAsPressingTheRecordedButtons) {
    TemplatePanel& panel = openTemplate();
    record("Option2", {"3"});
    recordInvert(1);
    record("Option25(0)", {"1", "5"});
    recordInvert(2);
    press("Option2", {"3"}, Qt::LeftButton);
    window->Command3_MouseUp(1, 0, 0, 0);
    press("Option25(0)", {"1", "5"}, Qt::LeftButton);
    window->Command2_MouseUp(1, 0, 0, 0);
    const std::vector<QString> pressed = table();
    // Without rows out, the later comparison would also pass for a replay that does nothing.
    ASSERT_FALSE(out().empty());

    window->Command1_Click();
    ASSERT_TRUE(out().empty());
    // Counted after the manual presses, which asked for their own answers; from here on the number
    // must not grow.
    const size_t asked = ui.inputs.size();
    QTest::mouseClick(&panel.Command9(), Qt::LeftButton);
    EXPECT_EQ(table(), pressed);
    EXPECT_EQ(ui.inputs.size(), asked);  // the steps carry their answers
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window->state().PendingStepKind, 2);
}

TEST_F(TemplateTest, StepsWithoutAnOperationAreSkippedAndReportedAtTheEnd) {
    addToGroupTemplate(db(), "zuhe");
    TemplatePanel& panel = openTemplate(WorkbenchRole::GAganZhMb);
    // steps() is read before each insert, so the kinds 17, 2, 18 and -1 become steps 1 to 4. Only
    // step 2 has an operation, which is why the message names 1, 3 and 4.
    for (int kind : {17, 2, 18, -1})
        db().exec("INSERT INTO [moban]([idx],[intCmdnb],[sknum],[sk1]) VALUES(?,?,1,5)",
                  {steps() + 1, kind});
    // Puts rows 1 to 10 out beforehand. The inversion of step 2 brings these ten back and sends
    // all others out, so finding exactly 1 to 10 in shows that it ran once and that the other
    // steps filtered nothing.
    filterOut("zuheMoban", range(1, 10));
    QTest::mouseClick(&panel.Command9(), Qt::LeftButton);
    EXPECT_EQ(window->state().PendingStepKind, -1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("第1、3、4步")) << ui.messages[0].text.toStdString();
    // Each still loads its count and digit and takes the undo point, filtering nothing: the
    // last operation is the empty one of step 4, not the inversion of step 2.
    EXPECT_EQ(window->state().EnteredDigits[1], 5);
    EXPECT_EQ(rowsIn("zuheMoban"), range(1, 10));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM [zuheMoban] WHERE [preunslt] <> [unslt]").toInt(),
              0);
}

TEST_F(TemplateTest, AConditionSetStepReplaysTheIntegratedFilterWithItsStoredSettings) {
    TemplatePanel& panel = openTemplate();
    IntegratedFilterPanel& integrated = *window->panel<IntegratedFilterPanel>();
    control<QLineEdit>("txtSh(0)").setText("5");
    control<QLineEdit>("txtSh(1)").setText("9");
    control<QCheckBox>("Check1(0)").setChecked(true);
    ui.popupAnswers.push_back("mnuAdf");
    // The right button stores the current settings as a step; the left press below runs the same
    // settings to give the reference table.
    integrated.Option29_MouseDown(2, 0, 0, 0);
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(panel.HScroll1().maximum(), 1);
    integrated.Option29_MouseDown(1, 0, 0, 0);
    const std::vector<QString> pressed = table();
    ASSERT_FALSE(out().empty());

    window->Command1_Click();
    // Changes the controls after recording, so a replay that read them instead of the stored step
    // would give other settings. Afterwards they must show the stored values again.
    control<QLineEdit>("txtSh(0)").setText("0");
    control<QCheckBox>("Check1(0)").setChecked(false);
    QTest::mouseClick(&panel.Command9(), Qt::LeftButton);
    EXPECT_EQ(table(), pressed);
    EXPECT_EQ(control<QLineEdit>("txtSh(0)").text(), "5");
    EXPECT_TRUE(control<QCheckBox>("Check1(0)").isChecked());
}

TEST_F(TemplateTest, AConditionSetStepGoesBackIntoTheConditionControls) {
    TemplatePanel& panel = openTemplate();
    // Stored columns count from 1 and controls from 0: sh_1 belongs to txtSh(0), sh_2 to txtSh(1)
    // and zf_1 to txtZf(0). For the remainder settings the count 7 goes to TxtRc(0) and the
    // percentage 60 to TxtRc(1).
    db().exec(
        "INSERT INTO [moban]([idx],[intCmdnb],[opt36],[sh_1],[sh_2],[zf_1],[RCperct],[RCcount],"
        "[chk0],[chk13],[ljh],[baoliu]) VALUES(1,0,0,'5','9','2','60','7',1,1,0,-1)");
    // A second step is needed only to move the selector away from 1; coming back to 1 is then a
    // change of position and runs the viewer.
    db().exec("INSERT INTO [moban]([idx],[intCmdnb]) VALUES(2,1)");
    panel.loadBeforeTable();
    // The stored step gives no value for this control, so its text must survive the restore.
    control<QLineEdit>("txtSh(3)").setText("list kept");
    panel.HScroll1().setValue(2);
    db().exec("DELETE FROM [moban] WHERE [idx] = 2");
    panel.HScroll1().setValue(1);
    EXPECT_EQ(panel.Label3().text(),
              "模板过滤第1步，使用“多参数整合过滤”功能，参数设置详见参数设置列表");
    EXPECT_EQ(control<QLineEdit>("txtSh(0)").text(), "5");
    EXPECT_EQ(control<QLineEdit>("txtSh(1)").text(), "9");
    EXPECT_EQ(control<QLineEdit>("txtZf(0)").text(), "2");
    EXPECT_EQ(control<QLineEdit>("txtSh(3)").text(), "list kept");
    EXPECT_TRUE(control<QCheckBox>("Check1(0)").isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option37(1)").isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option1(0)").isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option36").isChecked());
    EXPECT_FALSE(control<QWidget>("Frame10").isVisible());
    EXPECT_EQ(control<QLineEdit>("TxtRc(1)").text(), "60");
    EXPECT_EQ(control<QLineEdit>("TxtRc(0)").text(), "7");  // as stored, not recounted
    EXPECT_EQ(window->state().PendingStepKind, 0);
}

// Dark (text) pixels of a widget's picture inside `area`.
int inkIn(QWidget& widget, const QRect& area) {
    // Renders the widget with its children into an image. Both loops include their end, because
    // bottom() and right() of a QRect are the last pixels inside it.
    const QImage image = widget.grab().toImage();
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 110) ++ink;
    return ink;
}

// The captions are longer than their controls are wide: they break into lines instead of
// running out of the buttons and the viewer frame.
TEST_F(TemplateTest, CaptionsBreakIntoLinesInsideTheirControls) {
    TemplatePanel& panel = openTemplate();
    for (QPushButton* button : {&panel.Command4(), &panel.Command5(), &panel.Command9()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Leaves out a 3-pixel border, so that the button's edge is not counted as text.
        const QRect inside = button->rect().adjusted(3, 3, -3, -3);
        // Proves that a caption is drawn at all; otherwise the empty side strips below would prove
        // nothing.
        EXPECT_GT(inkIn(*button, inside), 0);
        EXPECT_EQ(inkIn(*button, QRect(inside.left(), inside.top(), 3, inside.height())), 0);
        // The strip covers the last three columns: for a button 100 wide `inside` ends at column
        // 96 and the strip is 94 to 96. Ink here would mean that the caption runs up to the edge.
        EXPECT_EQ(inkIn(*button, QRect(inside.right() - 2, inside.top(), 3, inside.height())), 0);
    }
    auto& frame = control<QGroupBox>("Frame8");
    const int line = frame.fontMetrics().lineSpacing();
    const int description = panel.Label3().y();  // empty until a step is viewed
    ASSERT_GE(description, 2 * line);
    // Looks at the title's second line with 2 pixels spared above and below: at a line spacing of
    // 16 the strip is rows 18 to 29.
    EXPECT_GT(inkIn(frame, QRect(0, line + 2, frame.width(), line - 4)), 0);  // second line
}

// The longest description, a ten-digit group step at the highest step number, shows whole.
TEST_F(TemplateTest, TheLongestDescriptionFitsItsLine) {
    TemplatePanel& panel = openTemplate();
    db().exec(
        "INSERT INTO [moban]([idx],[intCmdnb],[sknum],[xianhou],[skzu],[sk1],[sk2],[sk3],[sk4],"
        "[sk5],[sk6],[sk7],[sk8],[sk9],[sk10]) VALUES(32767,14,10,0,2,1,2,3,4,5,6,7,8,9,0)");
    // The table holds a single row, numbered 32767, so the range is widened by hand; a scroll bar
    // would otherwise clamp the value to its maximum.
    panel.HScroll1().setMaximum(32767);
    panel.HScroll1().setValue(32767);
    QLabel& label = panel.Label3();
    ASSERT_TRUE(label.text().endsWith("分为：2个一组"));
    // heightForWidth gives the height the wrapped text needs at the label's width; anything above
    // the label's height would be cut off.
    EXPECT_LE(label.heightForWidth(label.width()), label.height());
    EXPECT_LE(label.geometry().bottom(), control<QGroupBox>("Frame8").height() - 2);
}

}  // namespace
