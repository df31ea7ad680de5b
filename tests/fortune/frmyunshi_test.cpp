// The fortune calculator window: opening, drawing, the two entry commands, the failure
// messages, the settings kept between runs and the about box.
#include "fortune/frmyunshi.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/numbers.h"
#include "fortune/fortune_box.h"
#include "fortune/frmsplash1.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/scripted_ui.h"

namespace {

// Runs the real calculator window against a temporary settings folder and a fixed today, and reads
// the results from its controls and from the pixels of its boxes. A test usually stores settings,
// opens the window, clicks or types, and then checks texts, colours and messages. Drawing is the
// centre of it: it reads the date, then the birthday, and only a valid pair in the right order
// leads to curves and a new index. Closing writes back the type and the birthday last read, so
// tests of the stored values close the window first.
const QDate kToday(2008, 10, 18);
const QColor kYellow(0xFF, 0xFF, 0x00), kRed(0xFF, 0x00, 0x00), kGreen(0x00, 0xFF, 0x00),
    kBlue(0x00, 0x00, 0xFF), kWhite(0xFF, 0xFF, 0xFF), kMagenta(0xFF, 0x00, 0xFF);

// Looks for one pixel of exactly this colour. A blended pixel at the edge of a line does not
// count, and an empty image gives false.
bool hasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

class FrmYunshiTest : public ::testing::Test {
  protected:
    // Runs before the test body, so that both store() and the window work on this test's folder
    // and not on the user's own settings.
    void SetUp() override { setProgramFolders(dir.filePath("prog"), dir.filePath("conf")); }
    // Destroys the window while ui and dir still exist, since the fixture's members go only after
    // TearDown.
    void TearDown() override { window.reset(); }

    // A second call builds the new window before the old one is destroyed. A test that reopens
    // must therefore close the first window beforehand, or the new one would not see what closing
    // saves.
    frmYunshi& open(QDate today = kToday) {
        window = std::make_unique<frmYunshi>(nullptr, today);
        // Otherwise close() would delete the window behind the unique_ptr, which would then delete
        // it a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
        window->show();
        return *window;
    }
    // Call this before open(): a window that is already open keeps the settings it started with.
    void store(const char* type, const char* birth) {
        settings().set("KMWX", "Select", "Option", type);
        settings().set("KMWX", "date", "Birth", birth);
    }
    QString stored(const char* section, const char* key) const {
        return settings().get("KMWX", section, key, "<none>");
    }
    // Uses EXPECT because the ASSERT macros work only in functions returning void. The name in the
    // message tells which control is missing.
    template <typename T>
    T* find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // Tries an edit first and silently, then a label through find(), so only a name that is
    // neither is reported.
    QString text(const QString& name) const {
        if (auto* edit = window->findChild<QLineEdit*>(name)) return edit->text();
        return find<QLabel>(name)->text();
    }
    QImage box(const QString& name) const { return find<FortuneBox>(name)->image(); }
    // Works for push buttons and radio buttons alike. Like a user's click, it has no effect on a
    // disabled button.
    void click(const QString& button) { find<QAbstractButton>(button)->click(); }
    void type(const QString& box, const QString& text) {
        auto* edit = find<QLineEdit>(box);
        // Replaces the whole text without key events, so Enter handling is not involved, and it
        // works on a disabled edit too.
        edit->setText(text);
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    std::unique_ptr<frmYunshi> window;
};

TEST_F(FrmYunshiTest, OpensWithTodaysIndexAndEmptyBoxes) {
    store("1", "1970-01-01");
    frmYunshi& w = open();
    EXPECT_EQ(w.windowTitle(), "Mirenza彩票购买个人运势计算预测");
    EXPECT_EQ(w.size(), QSize(836, 567));  // 44 pixels wider than designed: the last date
    EXPECT_EQ(text("Text1"), "1970-01-01");
    EXPECT_EQ(text("Text4"), "2008-10-18");
    EXPECT_FALSE(find<QLineEdit>("Text1")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("Text4")->isEnabled());
    EXPECT_EQ(text("Text2"), "304866");
    EXPECT_EQ(text("Text3"), "较高");
    EXPECT_TRUE(find<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(w.BuyerType(), 1);
    for (int i = 0; i <= 12; ++i) {
        const QString label = QStringLiteral("Label1(%1)").arg(i);
        // Label i stands 30 * i days after the date in force; the last one, 12, is 360 days on,
        // here 2009-10-13.
        EXPECT_EQ(text(label), kToday.addDays(30 * i).toString("yyyy-MM-dd"));
        // The step of 931.25 twips is multiplied before the conversion. Adding up steps already
        // rounded to pixels would let the later labels drift.
        EXPECT_EQ(find<QLabel>(label)->x(), twipsToPixels(240 + 931.25 * i)) << i;
    }
    // The last date keeps the margin the first keeps from the window's edge.
    EXPECT_EQ(w.width() - find<QLabel>("Label1(12)")->geometry().right() - 1,
              find<QLabel>("Label1(0)")->x());
    // Opening fills in the index but leaves the boxes blank; the grid comes only with a drawing.
    for (const char* name : {"Picture1(0)", "Picture1(1)", "Picture1(2)", "Picture2"}) {
        const QImage image = box(name);
        EXPECT_FALSE(hasColour(image, kWhite)) << name;  // not even the grid
        EXPECT_FALSE(hasColour(image, kBlue)) << name;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmYunshiTest, CaptionsOfTheControls) {
    open();
    const std::pair<const char*, const char*> captions[] = {
        {"Command1", "输入生日(&B)"}, {"Command7", "输入日期(&I)"}, {"Command2", "绘运势图(&D)"},
        {"Command6", "使用说明(&I)"}, {"Option1", "冲动型"},        {"Option2", "理智型"},
        {"Option3", "情绪型"},        {"Option4", "普通型"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(find<QAbstractButton>(name)->text(), QString::fromUtf8(caption)) << name;
    const std::pair<const char*, const char*> labels[] = {
        {"Label2", "您的生日是(yyyy-mm-dd):"},
        {"Label3", "您今天的运势指数为:"},
        {"Label5", "今天的日期(yyyy-mm-dd):"},
        {"Label4", "您今天的人气运势值:"},
        {"Label6(0)", "体力曲线"},
        {"Label6(1)", "智力曲线"},
        {"Label6(2)", "情绪曲线"},
        {"Label6(3)", "运势曲线"},
        {"Label10", "400000"},
        {"Label11", "0"},
    };
    // text() reads labels as well as edits, so one loop serves the captions and the two scale
    // ends, 400000 and 0.
    for (const auto& [name, caption] : labels) EXPECT_EQ(text(name), QString::fromUtf8(caption));
    EXPECT_EQ(find<QGroupBox>("Frame1")->title(), "请选择您购买彩票的心理类型");
}

TEST_F(FrmYunshiTest, ChoosingATypeDrawsEveryBoxInItsColour) {
    // Starting from type 4 makes each of the three clicks below a real change of selection.
    store("4", "1970-01-01");
    open();
    EXPECT_EQ(text("Text2"), "305182");
    const struct {
        const char* option;
        const char* index;
    } cases[] = {{"Option1", "304866"}, {"Option2", "309795"}, {"Option3", "300887"}};
    for (const auto& c : cases) {
        click(c.option);
        // No click on Command2 is needed: choosing a type draws at once.
        EXPECT_EQ(text("Text2"), c.index) << c.option;
        EXPECT_EQ(text("Text3"), "较高");
    }
    EXPECT_EQ(window->BuyerType(), 3);
    const struct {
        const char* name;
        QColor curve;
    } boxes[] = {{"Picture1(0)", kYellow},
                 {"Picture1(1)", kRed},
                 {"Picture1(2)", kGreen},
                 {"Picture2", kBlue}};
    for (const auto& b : boxes) {
        const QImage image = box(b.name);
        EXPECT_TRUE(hasColour(image, b.curve)) << b.name;
        EXPECT_TRUE(hasColour(image, kWhite)) << b.name;
        EXPECT_TRUE(hasColour(image, kMagenta)) << b.name;
        for (const auto& other : boxes) {
            // Compares pointers, not characters. That is enough because both loops walk the same
            // array, so a row meets its own pointer only in itself.
            if (other.name != b.name) {
                EXPECT_FALSE(hasColour(image, other.curve)) << b.name;
            }
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FrmYunshiTest, DrawingOnTheBirthdayGivesTheMiddleIndex) {
    open();
    click("Command1");
    // Equal to the date in force, so the day count is 0. That is allowed, and each cycle stands at
    // its middle value: 400 - 4 * 50 = 200.
    type("Text1", "2008-10-18");
    click("Command2");
    EXPECT_EQ(text("Text2"), "200000");
    EXPECT_EQ(text("Text3"), "一般");
}

TEST_F(FrmYunshiTest, EnteringADateRelabelsAndEnterOnlyMovesOn) {
    frmYunshi& w = open();
    click("Command7");
    EXPECT_EQ(text("Label5"), "输入当日日期(yy-mm-dd):");
    EXPECT_EQ(text("Label3"), "您当天的人气指数为:");
    EXPECT_EQ(text("Label4"), "您当天的人气运势值:");
    // The old result belonged to the previous date, so it goes as soon as another date is to be
    // entered.
    EXPECT_EQ(text("Text2"), "");
    EXPECT_EQ(text("Text3"), "");
    EXPECT_TRUE(find<QLineEdit>("Text4")->isEnabled());
    EXPECT_EQ(text("Text4"), "");
    // focusWidget() names the control that has the focus inside this window, whether or not the
    // desktop has made the window active.
    EXPECT_EQ(w.focusWidget(), find<QLineEdit>("Text4"));

    QTest::keyClicks(find<QLineEdit>("Text4"), "09-1-1");
    QTest::keyClick(find<QLineEdit>("Text4"), Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), find<QPushButton>("Command2"));
    EXPECT_EQ(text("Text2"), "");  // Enter does not draw
    // The labels move with a drawing, not with typing, so they still start at the old date.
    EXPECT_EQ(text("Label1(0)"), "2008-10-18");

    click("Command2");
    EXPECT_FALSE(text("Text2").isEmpty());
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(text(QStringLiteral("Label1(%1)").arg(i)),
                  QDate(2009, 1, 1).addDays(30 * i).toString("yyyy-MM-dd"));
    EXPECT_EQ(text("Label5"), "输入当日日期(yy-mm-dd):");  // kept until closing
}

TEST_F(FrmYunshiTest, DateBeforeTheBirthdayAsksAgainAndDrawsNoCurve) {
    store("4", "1970-01-01");
    frmYunshi& w = open();
    click("Command1");
    EXPECT_TRUE(find<QLineEdit>("Text1")->isEnabled());
    EXPECT_EQ(text("Text1"), "");
    EXPECT_EQ(w.focusWidget(), find<QLineEdit>("Text1"));
    // One day after the date in force, the smallest step that makes the order wrong. Both texts
    // are valid, so the failure comes from the comparison and not from the reading.
    type("Text1", "2008-10-19");
    click("Command2");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "输入时间必须比您的生日大,请重新输入");
    EXPECT_EQ(ui.messages[0].title, "输入错误");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    // Only the date is asked for again; the box is emptied, unlocked and given the focus.
    EXPECT_EQ(text("Text4"), "");
    EXPECT_TRUE(find<QLineEdit>("Text4")->isEnabled());
    EXPECT_EQ(w.focusWidget(), find<QLineEdit>("Text4"));
    EXPECT_EQ(text("Text2"), "305182");  // the previous result stays
    EXPECT_EQ(text("Text3"), "较高");
    EXPECT_TRUE(hasColour(box("Picture2"), kMagenta));  // the grid is there
    EXPECT_FALSE(hasColour(box("Picture2"), kBlue));
    EXPECT_FALSE(hasColour(box("Picture1(0)"), kYellow));
    window->close();
    // The birthday is kept once it has been read, even though the drawing was then refused.
    EXPECT_EQ(stored("date", "Birth"), "2008-10-19");  // read, so kept
}

TEST_F(FrmYunshiTest, TextThatIsNoDateEmptiesBothBoxes) {
    store("2", "1975-06-01");
    open();
    for (const char* birth : {"abc", "1975-02-30", ""}) {
        // Each round expects exactly one message, so those of the round before must go.
        ui.messages.clear();
        click("Command1");
        type("Text1", birth);
        // Command7 empties and unlocks Text4, so the date typed next is valid and the birthday
        // alone causes the failure.
        click("Command7");
        type("Text4", "2008-10-18");
        click("Command2");
        ASSERT_EQ(ui.messages.size(), 1u) << birth;
        EXPECT_EQ(ui.messages[0].text, "输入时间错误,请重新输入");
        EXPECT_EQ(ui.messages[0].title, "输入错误");
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
        // The message does not say which text was wrong, and both boxes are emptied even though
        // the date was readable.
        for (const char* name : {"Text1", "Text4"}) {
            EXPECT_EQ(text(name), "") << name;
            EXPECT_TRUE(find<QLineEdit>(name)->isEnabled()) << name;
        }
        EXPECT_EQ(text("Label1(0)"), "2008-10-18");  // the date was read before the birthday
    }
    // A bad date text fails before the labels move.
    type("Text1", "1975-06-01");
    type("Text4", "2009-13-01");
    click("Command2");
    EXPECT_EQ(ui.lastMessage(), "输入时间错误,请重新输入");
    EXPECT_EQ(text("Label1(0)"), "2008-10-18");
    window->close();
    // None of the failed drawings replaced the birthday loaded at opening.
    EXPECT_EQ(stored("date", "Birth"), "1975-06-01");
}

TEST_F(FrmYunshiTest, ClosingKeepsTheTypeAndTheBirthdayLastDrawn) {
    store("4", "1970-01-01");
    open();
    click("Command1");
    type("Text1", "1981-02-03");
    click("Option2");  // draws, reading the birthday
    click("Command1");
    type("Text1", "1990-09-09");  // typed but never drawn
    window->close();
    EXPECT_EQ(stored("Select", "Option"), "2");
    EXPECT_EQ(stored("date", "Birth"), "1981-02-03");

    // Type and birthday come back from the store, while the date follows the new today and is not
    // a stored value.
    open(QDate(2010, 1, 1));
    EXPECT_TRUE(find<QRadioButton>("Option2")->isChecked());
    EXPECT_EQ(text("Text1"), "1981-02-03");
    EXPECT_EQ(text("Text4"), "2010-01-01");
}

TEST_F(FrmYunshiTest, AStoredTypeOutsideTheFourSelectsNothingAndWeighsNothing) {
    store("9", "1970-01-01");
    frmYunshi& w = open();
    for (const char* option : {"Option1", "Option2", "Option3", "Option4"})
        EXPECT_FALSE(find<QRadioButton>(option)->isChecked()) << option;
    EXPECT_EQ(text("Text2"), "");  // nothing computed at opening
    EXPECT_EQ(text("Text3"), "很好");
    EXPECT_EQ(w.weights().w28 + w.weights().w23 + w.weights().w33, 0.0f);
    click("Command2");
    // With no weights F is 0, so 400 - 0 gives the top index 400000, and 400 already lies above
    // the "很好" band.
    EXPECT_EQ(text("Text2"), "400000");
    EXPECT_EQ(text("Text3"), "千载难逢");
    window->close();
    // Drawing alone does not correct the stored type; only choosing an option does, as the second
    // half shows.
    EXPECT_EQ(stored("Select", "Option"), "9");  // no type was chosen

    open();
    click("Option4");
    EXPECT_EQ(text("Text2"), "305182");
    window->close();
    EXPECT_EQ(stored("Select", "Option"), "4");
}

TEST_F(FrmYunshiTest, UsageBoxOpensOnceAndClosesOnAKeyOrAClick) {
    frmYunshi& w = open();
    click("Command6");
    click("Command6");
    ASSERT_EQ(w.findChildren<frmSplash1*>().size(), 1);
    // Turns null once the box is deleted, which is how the test sees that it closed.
    QPointer<frmSplash1> box = w.splash();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    // Only the prefix is compared, so a new version number does not break the test.
    EXPECT_TRUE(box->findChild<QLabel*>("lblVersion")->text().startsWith("版本 "));
    EXPECT_EQ(box->findChild<QLabel*>("lblPlatform")->text(), "适用于 Linux");
    auto* usage = box->findChild<QLabel*>("lblWarning");
    EXPECT_EQ(usage->text(), fortuneUsageText());
    EXPECT_TRUE(usage->text().endsWith("电脑会自动保存您上次的设置"));
    EXPECT_EQ(usage->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));

    QTest::mouseClick(box->findChild<QLabel*>("imgLogo"), Qt::LeftButton);
    EXPECT_TRUE(box->isVisible());  // the logo is no closer
    QTest::mouseClick(box->findChild<QLabel*>("lblCopyright"), Qt::LeftButton);
    // Closing only schedules the deletion, so the pending event is delivered by hand before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());

    // After a close the command has to build a new box and must not hand out the deleted one.
    click("Command6");
    box = w.splash();
    QTest::keyClick(box, Qt::Key_A);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

}  // namespace
