// The start-up window and its password dialog, offscreen with the dialogs scripted.
#include "app/frmpre.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/frmlogin.h"
#include "app/main_window/frmmain.h"
#include "app/main_window_launcher.h"
#include "common/product.h"
#include "common/state.h"
#include "desktop/geometry.h"
#include "storage/program_folder.h"
#include "storage/settings_store.h"
#include "support/program_folder_fixture.h"

namespace {

// Gives each test a fresh program folder and counts launches instead of opening the main window,
// so a test can tell whether entering went through by looking at launches alone.
class FrmpreWindow : public ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The lambda holds this, so TearDown must take the launcher away before the fixture is
        // destroyed.
        setMainWindowLauncher([this] { ++launches; });
    }
    void TearDown() override {
        setMainWindowLauncher(nullptr);
        ProgramFolderTest::TearDown();
    }

    template <typename T>
    static T* child(QWidget& window, const char* name) {
        // A missing widget is recorded as a failure with its name, but EXPECT does not stop the
        // test, so the null pointer still reaches the caller.
        T* widget = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QListWidget* list(Frmpre& window) { return child<QListWidget>(window, "LstName"); }
    static void click(Frmpre& window, const char* label) {
        QTest::mouseClick(child<QLabel>(window, label), Qt::LeftButton);
    }
    // Answers the password dialog with each text in turn, pressing OK; then closes it.
    void typePasswords(const QStringList& texts) {
        // The texts are captured by value because the handler runs later, when a click opens the
        // dialog and typePasswords has long returned.
        ui.onModal = [texts](QDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>("txtPassword");
            for (const QString& text : texts) {
                box->setText(text);
                dialog.findChild<QPushButton*>("cmdOK")->click();
                // The cast relies on frmLogin being the dialog shown. Typing stops at the first
                // accepted password, so later texts in the list go unused.
                if (static_cast<frmLogin&>(dialog).LoginSucceeded) return int(QDialog::Accepted);
            }
            dialog.reject();
            return int(QDialog::Rejected);
        };
    }

    int launches = 0;
};

TEST_F(FrmpreWindow, ShowsTheListAndThreeRedLabelButtonsInARowUnderIt) {
    Frmpre window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "欢迎进入" + kProductName);
    EXPECT_EQ(child<QGroupBox>(window, "Frame1")->title(), "用户名及彩票类型选择");
    EXPECT_EQ(child<QLabel>(window, "Label1(0)")->text(), "３Ｄ型分析统计预测软件");
    EXPECT_EQ(child<QLabel>(window, "Label1(1)")->text(), kProductName);

    const QRect listRect = list(window)->geometry();
    // Carries the right edge of the previous label, so each label must start beyond it. The pairs
    // are therefore listed in their order on screen, left to right: Label2, Label4, Label3.
    int lastRight = 0;
    for (const auto& [name, text] :
         {std::pair{"Label2", "新建用户"}, std::pair{"Label4", "删除用户"},
          std::pair{"Label3", "进入系统"}}) {
        QLabel* label = child<QLabel>(window, name);
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
        EXPECT_GT(label->geometry().top(), listRect.bottom()) << name;
        EXPECT_GT(label->geometry().left(), lastRight) << name;
        lastRight = label->geometry().right();
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(237, 0, 14)) << name;
        EXPECT_EQ(label->frameShape(), QFrame::Box) << name;
    }
    EXPECT_EQ(child<QGroupBox>(window, "Frame1")->palette().color(QPalette::Window),
              QColor(237, 0, 14));
    // First start: one default user, preselected.
    ASSERT_EQ(list(window)->count(), 1);
    EXPECT_EQ(list(window)->item(0)->text(), "新用户1");
    EXPECT_TRUE(list(window)->item(0)->isSelected());
}

TEST_F(FrmpreWindow, LabelBordersFollowTheMouse) {
    Frmpre window;
    window.show();
    QLabel* label2 = child<QLabel>(window, "Label2");
    QLabel* label3 = child<QLabel>(window, "Label3");
    // The event is built and sent straight to the label, so the result does not depend on where
    // the real mouse pointer is.
    QMouseEvent over(QEvent::MouseMove, QPointF(5, 5), label2->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label2, &over);
    EXPECT_EQ(label2->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(label3->frameShape(), QFrame::Box);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), label2->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label2, &press);
    EXPECT_EQ(label2->frameShape(), QFrame::Box);

    // The press has already put the border back, so the label is hovered again to remove it;
    // otherwise the last check would pass without the frame doing anything.
    QApplication::sendEvent(label2, &over);
    QGroupBox* frame = child<QGroupBox>(window, "Frame1");
    QMouseEvent onFrame(QEvent::MouseMove, QPointF(2, 2), frame->mapToGlobal(QPointF(2, 2)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &onFrame);
    EXPECT_EQ(label2->frameShape(), QFrame::Box);
}

TEST_F(FrmpreWindow, NewUserWithPasswordIsAskedForItWhenEntering) {
    Frmpre window;
    window.show();
    // One answer for each input box in turn: the name, then the password twice.
    ui.inputAnswers = {"甲", "pw", "pw"};
    click(window, "Label2");
    ASSERT_EQ(list(window)->count(), 2);
    EXPECT_TRUE(list(window)->item(1)->isSelected());
    EXPECT_TRUE(QFile::exists(QDir(programDir()).filePath("甲/甲.mdb")));

    // Passwords are case-sensitive: "PW" is refused with the one message checked below, and "pw"
    // is accepted. Both tries happen in a single showing of the dialog, so modalsShown has one
    // entry.
    typePasswords({"PW", "pw"});
    click(window, "Label3");
    EXPECT_EQ(ui.modalsShown, QStringList{"frmLogin"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "无效的密码，请重试!");
    EXPECT_EQ(ui.messages[0].title, "登录");
    EXPECT_EQ(g.CurrentUser, "甲");
    EXPECT_EQ(g.UserDbRelPath, "/甲/甲.mdb");
    // Ftopt stores the user's place in the list counted from 1, so the second entry, item(1), is
    // saved as 2.
    EXPECT_EQ(settings().get(kApp, "Option", "Ftopt"), "2");
    EXPECT_EQ(launches, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FrmpreWindow, CancelledPasswordKeepsTheWindowAndTheBoxKeepsItsText) {
    // The stored user list has to be in place before the window is built, since the window fills
    // its list from it.
    settings().set(kApp, "Option", "Usernum", "1");
    settings().set(kApp, "Username1", "Name", "乙");
    settings().set(kApp, "Username1", "Password", "secret");
    Frmpre window;
    window.show();
    typePasswords({"wrong"});
    click(window, "Label3");
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(g.CurrentUser.isEmpty());
    EXPECT_EQ(settings().get(kApp, "Option", "Ftopt", "<none>"), "<none>");

    // The same dialog serves the delete command and still holds the last text.
    ui.messageAnswers = {MsgResult::Ok};
    ui.onModal = [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtPassword")->text(), "wrong");
        dialog.reject();
        return int(QDialog::Rejected);
    };
    click(window, "Label4");
    EXPECT_EQ(ui.lastMessage(), "密码有误，没有权限删除该用户");
    EXPECT_EQ(list(window)->count(), 1);
    EXPECT_EQ(ui.modalsShown.size(), 2);
}

TEST_F(FrmpreWindow, DeleteRemovesTheEntryAndLeavesNothingSelected) {
    // Two users without stored names get default ones, and Ftopt 2 preselects the second. Deleting
    // it leaves "新用户1" as the only entry.
    settings().set(kApp, "Option", "Usernum", "2");
    settings().set(kApp, "Option", "Ftopt", "2");
    Frmpre window;
    window.show();
    ui.messageAnswers = {MsgResult::Ok};
    click(window, "Label4");
    ASSERT_EQ(list(window)->count(), 1);
    EXPECT_EQ(list(window)->item(0)->text(), "新用户1");
    EXPECT_TRUE(list(window)->selectedItems().isEmpty());

    // With nothing selected, entering must stop at a message and launch nothing.
    click(window, "Label3");
    EXPECT_EQ(ui.lastMessage(), "请建立或选择一个用户名然后再进入。");
    EXPECT_EQ(launches, 0);
}

// The whole path of one user through two runs of the program: created and entered, then
// deleted at the next start, created again under the same name and entered again.
TEST_F(FrmpreWindow, NewUserIsEnteredDeletedAndEnteredAgain) {
    // A fixed work area keeps the real main window's layout independent of the machine's screen.
    // It outlives the window objects, so the end of the test has to clear it.
    setWorkAreaOverride(QRect(0, 0, 800, 592));
    std::unique_ptr<Frmmain> main;
    // Replaces the counting launcher from SetUp with one that also builds a real main window,
    // because this test checks the databases that entering opens.
    setMainWindowLauncher([&] {
        ++launches;
        main = std::make_unique<Frmmain>();
    });
    const QDir folder(QDir(programDir()).filePath("甲"));
    // Used after both entries. An ASSERT in here leaves only the lambda, not the test around it.
    const auto enteredAsJia = [&] {
        ASSERT_TRUE(main);
        EXPECT_FALSE(main->mustEnd());
        EXPECT_EQ(g.CurrentUser, "甲");
        ASSERT_TRUE(g.dbHistory && g.dbFilnum && g.dbSave);
        EXPECT_EQ(g.dbHistory->path(), folder.filePath("甲.mdb"));
        EXPECT_TRUE(g.dbHistory->hasTable("fig"));
    };
    {
        Frmpre first;
        first.show();
        // Empty password answers create a user without a password, so entering needs no scripted
        // dialog.
        ui.inputAnswers = {"甲", "", ""};
        click(first, "Label2");
        click(first, "Label3");
        enteredAsJia();
        EXPECT_FALSE(first.isVisible());
    }
    // The program ends; the next run starts from the stored list.
    main.reset();
    resetProgramState();
    // These values live outside the window object, so they would carry over into the second window
    // unless cleared as a new process would find them.
    frmpreVars() = {};

    Frmpre second;
    second.show();
    ASSERT_EQ(list(second)->count(), 2);
    // The user entered in the first run is preselected, so the delete click below acts on that
    // entry.
    EXPECT_TRUE(list(second)->item(1)->isSelected());
    ui.messageAnswers = {MsgResult::Ok};
    click(second, "Label4");
    ASSERT_EQ(list(second)->count(), 1);
    // Holds whether the folder itself stays or goes, since a folder that does not exist lists no
    // files.
    EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
    EXPECT_EQ(settings().get(kApp, "Option", "Usernum"), "1");

    ui.inputAnswers = {"甲", "", ""};
    click(second, "Label2");
    ASSERT_EQ(list(second)->count(), 2);
    EXPECT_TRUE(list(second)->item(1)->isSelected());
    EXPECT_TRUE(folder.exists("甲.mdb"));
    click(second, "Label3");
    enteredAsJia();
    EXPECT_EQ(launches, 2);
    ASSERT_EQ(ui.messages.size(), 1u);  // only the delete confirmation
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);

    // Destroyed while the fixture's folders and the work area override are still in place.
    main.reset();
    setWorkAreaOverride(std::nullopt);
}

}  // namespace
