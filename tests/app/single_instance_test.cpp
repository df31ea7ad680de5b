// One running copy per program folder, and the second start's request to come forward.
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/users.h"
#include "support/scripted_ui.h"

TEST(SingleInstance, SecondCopyIsRefusedAndItsRaiseRequestArrives) {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    ScriptedUi ui;
    SingleInstance second(dir.path());
    EXPECT_TRUE(CheckExist(second));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "此程序已经执行,无法重复执行本程序,否则严重影响本程序执行速度!");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));

    // Another program folder is another program: no clash.
    QTemporaryDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_NE(elsewhere.serverName(), first.serverName());
    EXPECT_FALSE(CheckExist(elsewhere));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(SingleInstance, LockIsFreeAgainOnceTheRunningCopyIsGone) {
    QTemporaryDir dir;
    {
        SingleInstance first(dir.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next(dir.path());
    EXPECT_TRUE(next.acquire());
}

TEST(SingleInstance, ALockFileNamingNoOwnerIsStaleUnlessItIsHeld) {
    QTemporaryDir dir;
    const QString lockPath = QDir(dir.path()).filePath(kLockFileName);
    for (const QByteArray& damaged : {QByteArray(), QByteArray("garbage")}) {
        QFile file(lockPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        SingleInstance next(dir.path());
        EXPECT_TRUE(next.acquire()) << damaged.constData();
    }

    // The running copy's own lock cut short still keeps a second copy out.
    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    QFile(lockPath).resize(0);
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.acquire());
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockIsNoSecondCopy) {
    QTemporaryDir dir;
    ScriptedUi ui;
    SingleInstance instance(dir.filePath("missing/folder"));
    EXPECT_FALSE(CheckExist(instance));
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SingleInstance, SocketLeftByACrashedRunDoesNotBlockTheNextStart) {
    QTemporaryDir dir;
    const QString name = instanceServerName(dir.path());
    // A crashed run leaves its socket file behind; a plain file in its place does the same.
    QFile leftover(QDir::temp().filePath(name));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance first(dir.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.requestRaise());
    EXPECT_TRUE(raised.count() > 0 || raised.wait(3000));
}
