// The history text and a saved file are followed through their links as the kernel follows them:
// a relative target from the real folder the link stands in, so that ".." leaves the folder a
// link leads into (as "ln -sr" writes its targets), never the link's spelled path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "storage/plain_files.h"

namespace {

TEST(WhereLinksLead, AsTheKernelFollowsThem) {
    QTemporaryDir dir;
    const QDir root(QFileInfo(dir.path()).canonicalFilePath());
    // The program folder moved to another disk and linked back, and a synced folder beside it.
    ASSERT_TRUE(root.mkpath(QStringLiteral("盘/lotto3d/数字历史号码")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("家/share")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("同步")));
    ASSERT_EQ(::symlink("../../盘/lotto3d", QFile::encodeName(root.filePath("家/share/lotto3d"))),
              0);
    const QString linkedIn = root.filePath(QStringLiteral("家/share/lotto3d/数字历史号码/"));
    const QString file = root.filePath(QStringLiteral("同步/我的 3D号码.TXT"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    // Spelled from the linked folder, the "ln -sr" target below would name this one.
    ASSERT_TRUE(root.mkpath(QStringLiteral("家/同步")));
    ASSERT_TRUE(
        QFile(root.filePath(QStringLiteral("家/同步/我的 3D号码.TXT"))).open(QIODevice::WriteOnly));

    const struct {
        const char* label;
        QString link;       // where the link stands
        QByteArray target;  // what it holds; empty: no link stands there
        QString leadsTo;
    } cases[] = {
        {"absolute, with .. after a linked folder", root.filePath(QStringLiteral("绝对")),
         QFile::encodeName(
             root.filePath(QStringLiteral("家/share/lotto3d/../../同步/我的 3D号码.TXT"))),
         file},
        {"relative", root.filePath(QStringLiteral("相对")), "同步/我的 3D号码.TXT", file},
        {"relative with .. through a linked folder, as ln -sr writes it",
         linkedIn + QStringLiteral("张三 3D号码.TXT"), "../../../同步/我的 3D号码.TXT", file},
        {"a chain, each step from its own link's folder", root.filePath(QStringLiteral("链")),
         "同步/中转", file},
        {"a loop ends at a link", root.filePath(QStringLiteral("环甲")), "环乙",
         root.filePath(QStringLiteral("环甲"))},
        {"nowhere, in a folder that is there", root.filePath(QStringLiteral("不在")),
         "家/share/lotto3d/数字历史号码/../不在.TXT",
         root.filePath(QStringLiteral("盘/lotto3d/不在.TXT"))},
        {"nowhere, in a folder that is gone", linkedIn + QStringLiteral("不在了"),
         "../../不在了/../我的 3D号码.TXT",
         root.filePath(QStringLiteral("盘/不在了/../我的 3D号码.TXT"))},
        {"no link, in a linked folder", linkedIn + QStringLiteral("文本.TXT"), "",
         linkedIn + QStringLiteral("文本.TXT")},
    };
    ASSERT_EQ(::symlink("我的 3D号码.TXT", QFile::encodeName(root.filePath("同步/中转"))), 0);
    ASSERT_EQ(::symlink("环甲", QFile::encodeName(root.filePath("环乙"))), 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        if (!test.target.isEmpty()) {
            ASSERT_EQ(::symlink(test.target.constData(), QFile::encodeName(test.link)), 0);
        }
        EXPECT_EQ(whereLinksLead(test.link).toStdString(), test.leadsTo.toStdString());
    }
}

}  // namespace
