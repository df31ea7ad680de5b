// Saving on a real full disk (a small tmpfs filled to its last byte): a save the disk refused
// reports failure and leaves the old file whole, and succeeds once there is room again; a
// full temporary folder does not stop a save.
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/settings_store.h"
#include "storage/text_file.h"

namespace {

constexpr qint64 kPage = 4096;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

struct FullCase {
    const char* name;
    qsizetype oldSize, newSize;
    qint64 leaveFree;  // a page left: room for a lock file or a first block, not for the rest
};

class SaveOnFullDisk : public ::testing::TestWithParam<FullCase> {};

TEST_P(SaveOnFullDisk, RefusedSaveKeepsTheOldFileAndWorksOnceThereIsRoom) {
    const FullCase& c = GetParam();
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const QString path = disk.path() + QStringLiteral("/Print.txt");
    const QByteArray old(c.oldSize, 'o'), fresh(c.newSize, 'n');
    ASSERT_TRUE(saveFile(path, old));
    ASSERT_TRUE(disk.fill(c.leaveFree));

    EXPECT_FALSE(saveFile(path, fresh));
    EXPECT_EQ(bytesOf(path), old);

    disk.makeRoom();
    EXPECT_TRUE(saveFile(path, fresh));
    EXPECT_EQ(bytesOf(path), fresh);
}

// Small files are the ones kept in a buffer until the rename.
INSTANTIATE_TEST_SUITE_P(Sizes, SaveOnFullDisk,
                         ::testing::Values(FullCase{"PrintFile14K", 14000, 14200, 0},
                                           FullCase{"SmallText", 30, 100, 0},
                                           FullCase{"LargeTextOnePageFree", 60000, 60000, kPage},
                                           FullCase{"EmptyBefore", 0, 5000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsOnFullDisk, RefusedSaveKeepsEveryEntry) {
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const SettingsStore store(disk.path());
    // Larger than a page, so that a lock file fits in the page left free and the file does not.
    QList<QPair<QString, QString>> entries;
    for (int i = 0; i < 300; ++i)
        entries.append({QStringLiteral("key%1").arg(i), QStringLiteral("值%1").arg(i)});
    ASSERT_TRUE(store.setMany(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"), entries));
    const QString path = store.filePath(QStringLiteral("NVRTK3D"));
    const QByteArray before = bytesOf(path);
    for (const qint64 leaveFree : {qint64(0), kPage}) {
        ASSERT_TRUE(disk.fill(leaveFree));
        EXPECT_FALSE(store.set(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                               QStringLiteral("key0"), QString(5000, QLatin1Char('x'))))
            << leaveFree;
        EXPECT_EQ(bytesOf(path), before) << leaveFree;
        disk.makeRoom();
    }
    EXPECT_TRUE(store.set(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                          QStringLiteral("key0"), QStringLiteral("新")));
    EXPECT_EQ(
        store.get(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"), QStringLiteral("key0")),
        QStringLiteral("新"));
    EXPECT_EQ(
        store.get(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"), QStringLiteral("key299")),
        QStringLiteral("值299"));
}

// TMPDIR on a full disk, the settings folder with room: saves go on, and leave nothing but
// the settings file behind.
TEST(SettingsOnFullDisk, AFullTemporaryFolderDoesNotStopASave) {
    const QTemporaryDir settingsDir;
    SmallDisk temporary(1 << 20);
    ASSERT_TRUE(temporary.unavailable().isEmpty()) << temporary.unavailable().toStdString();
    ASSERT_TRUE(temporary.fill());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const SettingsStore store(settingsDir.path());
    const bool saved = store.set(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                                 QStringLiteral("Selectint"), QStringLiteral("3"));
    hadTmpdir ? qputenv("TMPDIR", tmpdir) : qunsetenv("TMPDIR");

    EXPECT_TRUE(saved);
    EXPECT_EQ(store.get(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                        QStringLiteral("Selectint")),
              QStringLiteral("3"));
    EXPECT_EQ(
        QDir(settingsDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("NVRTK3D.ini")});
}

}  // namespace
