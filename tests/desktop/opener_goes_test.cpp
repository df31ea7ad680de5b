// Every dialog of the dialog service stands over the window it was opened from. That window
// may go while the dialog runs (a window closed by a timer, a queued deletion): the call then
// returns as cancelled (a message box as unanswered, so that what it told is told again),
// nothing is deleted twice, and a window the caller owns survives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <functional>

#include "desktop/opener_window.h"
#include "desktop/ui_service.h"

namespace {

// Once a modal dialog shows over `opener`, the opener goes the way `end` makes it go. Should
// the dialog outlive it, it is rejected a moment later, so that a call that kept it open
// returns too and its answer tells.
void whenShownEnd(QWidget* opener, std::function<void(QWidget*)> end) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QPointer<QWidget> guarded = opener;
    QObject::connect(timer, &QTimer::timeout, [timer, guarded, end] {
        // Only this dialog is rejected: a later one is another call's.
        const QPointer<QDialog> modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        if (guarded) end(guarded);
        QTimer::singleShot(50, [modal] {
            if (modal && modal->isVisible()) modal->reject();
        });
    });
    timer->start();
}

struct Ending {
    const char* name;
    std::function<void(QWidget*)> end;
};

const Ending kEndings[] = {
    {"deleted", [](QWidget* opener) { delete opener; }},
    {"closed",
     [](QWidget* opener) {
         opener->setAttribute(Qt::WA_DeleteOnClose);
         opener->close();
     }},
};

// Each call with the answer a cancelled dialog gives.
struct Call {
    const char* name;
    std::function<bool()> cancelled;
};

const Call kCalls[] = {
    {"message",
     [] {
         return ui().message("确定要删除吗？", "删除", MsgIcon::Question, MsgButtons::OkCancel) ==
                MsgResult::Unanswered;
     }},
    {"input", [] { return !ui().input("请输入名字：", "保存", "新用户1").has_value(); }},
    {"open file", [] { return ui().openFile(QString(), QString(), "文本文件 (*.txt)").isEmpty(); }},
    {"save file", [] { return ui().saveFile(QString(), QString(), "文本文件 (*.txt)").isEmpty(); }},
    {"font", [] { return !ui().chooseFont(QFont()).has_value(); }},
    {"printer",
     [] {
         QPrinter printer;
         return !ui().choosePrinter(printer);
     }},
    {"own window",
     [] {
         QDialog window;  // the caller's, deleted by the caller alone
         const int code = ui().showModal(window);
         return code == QDialog::Rejected && !window.parentWidget() && !window.isVisible();
     }},
};

TEST(OpenerGoes, EveryDialogReturnsCancelled) {
    for (const Ending& ending : kEndings) {
        for (const Call& call : kCalls) {
            SCOPED_TRACE(std::string(call.name) + ", opener " + ending.name);
            QPointer<QWidget> opener = new QWidget;
            opener->setWindowTitle("打开者");
            opener->resize(400, 300);
            opener->show();
            opener->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(opener));
            ASSERT_EQ(openerWindow(), opener.data());
            whenShownEnd(opener, ending.end);
            EXPECT_TRUE(call.cancelled());
            QTest::qWait(0);  // a closed opener's deletion
            EXPECT_TRUE(opener.isNull());
            delete opener.data();
        }
    }
}

}  // namespace
