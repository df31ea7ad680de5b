// Saving on a real full disk (a small tmpfs filled to its last byte): a save the disk refused
// reports failure and leaves the old file whole, and succeeds once there is room again; a
// full temporary or memory folder does not stop a save.
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "storage/all_or_nothing.h"
#include "storage/settings_store.h"
#include "support/file_bytes.h"
#include "support/scoped_env.h"

namespace {

constexpr qint64 kPage = 4096;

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
    EXPECT_EQ(fileBytes(path), old);

    disk.makeRoom();
    EXPECT_TRUE(saveFile(path, fresh));
    EXPECT_EQ(fileBytes(path), fresh);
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
    const QByteArray before = fileBytes(path);
    for (const qint64 leaveFree : {qint64(0), kPage}) {
        ASSERT_TRUE(disk.fill(leaveFree));
        EXPECT_FALSE(store.set(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                               QStringLiteral("key0"), QString(5000, QLatin1Char('x'))))
            << leaveFree;
        EXPECT_EQ(fileBytes(path), before) << leaveFree;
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

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Folders a save may make its scratch copies in, on a full disk: the temporary folder (TMPDIR),
// the memory folder (XDG_RUNTIME_DIR), or both. The settings folder has room: saves go on, and
// leave nothing but the settings file behind, nor anything on the full disk.
struct FullScratchCase {
    const char* name;
    std::vector<const char*> fullFolders;
};

void PrintTo(const FullScratchCase& c, std::ostream* out) { *out << c.name; }

class SettingsScratchOnFullDisk : public ::testing::TestWithParam<FullScratchCase> {};

TEST_P(SettingsScratchOnFullDisk, DoesNotStopASave) {
    const QTemporaryDir settingsDir;
    SmallDisk full(1 << 20);
    ASSERT_TRUE(full.unavailable().isEmpty()) << full.unavailable().toStdString();
    ASSERT_TRUE(full.fill());
    const QStringList filled = entriesOf(full.path());
    std::vector<std::unique_ptr<ScopedEnv>> variables;
    for (const char* variable : GetParam().fullFolders)
        variables.push_back(std::make_unique<ScopedEnv>(variable, QFile::encodeName(full.path())));
    const SettingsStore store(settingsDir.path());
    bool saved = true;
    for (const QString& value : {QStringLiteral("3"), QStringLiteral("一二三")})
        saved = store.set(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                          QStringLiteral("Selectint"), value) &&
                saved;
    variables.clear();

    EXPECT_TRUE(saved);
    EXPECT_EQ(store.get(QStringLiteral("NVRTK3D"), QStringLiteral("Initial"),
                        QStringLiteral("Selectint")),
              QStringLiteral("一二三"));
    EXPECT_EQ(entriesOf(settingsDir.path()), QStringList{QStringLiteral("NVRTK3D.ini")});
    EXPECT_EQ(entriesOf(full.path()), filled);
}

INSTANTIATE_TEST_SUITE_P(Folders, SettingsScratchOnFullDisk,
                         ::testing::Values(FullScratchCase{"TemporaryFolder", {"TMPDIR"}},
                                           FullScratchCase{"MemoryFolder", {"XDG_RUNTIME_DIR"}},
                                           FullScratchCase{"TemporaryAndMemoryFolder",
                                                           {"TMPDIR", "XDG_RUNTIME_DIR"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
