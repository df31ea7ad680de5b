// The main window opens the fortune calculator modeless, one at a time.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>

#include "app/main_window/frmmain.h"
#include "fortune/frmyunshi.h"
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

// Drives the real menu item and counts the calculator windows below the main window. Two triggers
// must leave one window, and a trigger after closing must create a new one.
TEST(FrmmainFortune, MenuItemOpensOneCalculatorAndReloadsAfterClosing) {
    ScriptedUi ui;
    TestUser user;
    ASSERT_TRUE(user.valid());
    Frmmain window;
    ASSERT_FALSE(window.mustEnd());
    QAction* item = window.findChild<QAction*>("mnuYsfx");
    ASSERT_TRUE(item);
    item->trigger();
    item->trigger();
    ASSERT_EQ(window.findChildren<frmYunshi*>().size(), 1);
    QPointer<frmYunshi> calculator = window.findChild<frmYunshi*>();
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_FALSE(calculator->isModal());
    EXPECT_TRUE(calculator->isWindow());

    calculator->close();
    // The closed window is removed by a deferred delete, which needs to be delivered here; until
    // then the pointer would stay set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calculator.isNull());
    item->trigger();
    EXPECT_EQ(window.findChildren<frmYunshi*>().size(), 1);
}
