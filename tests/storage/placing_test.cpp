// Placing where none stands on a file system that takes neither the rename's flag nor hard links:
// the name is claimed by an exclusive create and the bytes written there. A save of the player's
// into the claimed name before the bytes are in makes it the player's file, which stays whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "storage/all_or_nothing.h"
#include "storage/failure_reasons.h"
#include "storage/file_hooks.h"
#include "storage/plain_files.h"
#include "storage/where_none_stands.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/network_folder.h"

namespace {

const QByteArray kStaged = "2004001 123\r\n2004002 456\r\n";
const QByteArray kPlayers = "2004001 123\r\n2099001 999\r\n";

// Neither flag nor links, for every folder, while it lives.
struct NeitherFlagNorLinks {
    ~NeitherFlagNorLinks() { setFileEventWatcher({}); }
    NetworkFolder refusing{RefusedPlacing::NoReplaceFlagAndLinks};
};

// How the player's program saves at the claimed name.
struct Save {
    const char* name;
    std::function<void(const QString& path)> save;
};
std::ostream& operator<<(std::ostream& out, const Save& save) { return out << save.name; }

void saveInPlace(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, kPlayers.constData(), kPlayers.size()), kPlayers.size());
    ::close(fd);
}

// When the player's save lands: as the name is claimed, or while the staged bytes go in.
enum class Moment { AsTheNameIsClaimed, WhileTheBytesGoIn };

class SaveIntoTheClaimedName : public ::testing::TestWithParam<std::tuple<Save, Moment>> {
  protected:
    void TearDown() override { setSaveFaultHook({}); }
};

// The staged text stays where it was, for the caller to place again once it took the player's
// file in turn; the player's bytes stand at the name, nothing of the staged text among them but
// where the player wrote in place while they went in: then the player's bytes come first, and the
// whole is the player's file, taken in turn.
TEST_P(SaveIntoTheClaimedName, LeavesThePlayersFileWholeAndTellsItOccupied) {
    const auto& [save, moment] = GetParam();
    const NeitherFlagNorLinks refused;
    QTemporaryDir dir;
    const QString staged = dir.filePath(QStringLiteral("张三 3D号码.TXT.new"));
    const QString text = dir.filePath(QStringLiteral("张三 3D号码.TXT"));
    ASSERT_TRUE(saveFile(staged, kStaged));
    bool saved = false;
    const auto saveOnce = [&](const QString& path) {
        if (path != text || saved) return;
        saved = true;
        save.save(path);
    };
    if (moment == Moment::AsTheNameIsClaimed)
        setFileEventWatcher([&](FileEvent event, const QString& path) {
            if (event == FileEvent::Claimed) saveOnce(path);
        });
    else
        setSaveFaultHook([&](const QString& path, SaveStep step) {
            if (step == SaveStep::Write) saveOnce(path);
            return false;
        });
    const PlacedWhereNoneStood placed =
        placeWhereNoneStands(staged, text, Placing::ProgramsFileToPlayersName);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(placed.occupied);
    EXPECT_FALSE(placed.failure.isEmpty());
    const bool writtenBehind =
        moment == Moment::WhileTheBytesGoIn && std::string(save.name) == "InPlace";
    EXPECT_EQ(plainFileBytes(text, 1 << 20), writtenBehind ? kPlayers + kStaged : kPlayers);
    EXPECT_EQ(plainFileBytes(staged, 1 << 20), kStaged);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveIntoTheClaimedName,
    ::testing::Combine(::testing::Values(Save{"InPlace", saveInPlace},
                                         Save{"RenamedOver",
                                              [](const QString& path) {
                                                  saveFile(path, kPlayers);
                                              }}),
                       ::testing::Values(Moment::AsTheNameIsClaimed, Moment::WhileTheBytesGoIn)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Moment::WhileTheBytesGoIn ? "WhileTheBytesGoIn" : "");
    });

// A disk too full for the bytes: told as a full disk, and the claimed name, which holds nothing
// but what was written, is gone again; the staged text stays whole.
TEST(PlacingWithoutFlagOrLinks, AFullDiskIsToldAsOneAndTheClaimedNameGoes) {
    SmallDisk disk(1 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    const NeitherFlagNorLinks refused;
    const QString staged = disk.path() + QStringLiteral("/张三 3D号码.TXT.new");
    const QString text = disk.path() + QStringLiteral("/张三 3D号码.TXT");
    const QByteArray big(256 << 10, 'x');
    ASSERT_TRUE(saveFile(staged, big));
    ASSERT_TRUE(disk.fill());
    const PlacedWhereNoneStood placed =
        placeWhereNoneStands(staged, text, Placing::ProgramsFileToPlayersName);
    disk.makeRoom();
    EXPECT_EQ(placed.failure, fileFailureReason(ENOSPC));
    EXPECT_FALSE(placed.occupied);
    EXPECT_FALSE(entryAt(text).has_value());
    EXPECT_EQ(plainFileBytes(staged, 1 << 20), big);
}

}  // namespace

namespace {

// Where the rename's flag is refused, a hard link refused with EPERM for another owner's file (the
// system's protection of hard links, on any file system) is not learnt as a folder without links:
// that file is placed by a copy, and the next file of this user's is linked again.
TEST(PlacingAsAnotherUser, ALinkRefusedForAnotherOwnersFileIsNotLearnt) {
    const FolderForAnyone dir;
    const QString others = dir.filePath(QStringLiteral("root's.TXT"));
    ASSERT_TRUE(saveFile(others, kPlayers));
    const ChildRun run = runInChild(Surroundings::AnotherUser, [&] {
        const NetworkFolder refusing(RefusedPlacing::NoReplaceFlag);
        int linked = 0;
        setFileEventWatcher(
            [&](FileEvent event, const QString&) { linked += event == FileEvent::Linked; });
        if (!placeWhereNoneStands(others, dir.filePath(QStringLiteral("a.TXT")),
                                  Placing::PlayersFileToPlayersName)
                 .failure.isEmpty() ||
            linked != 0)
            return 1;
        const QString own = dir.filePath(QStringLiteral("own.TXT"));
        if (!saveFile(own, kStaged) ||
            !placeWhereNoneStands(own, dir.filePath(QStringLiteral("b.TXT")),
                                  Placing::PlayersFileToPlayersName)
                 .failure.isEmpty())
            return 2;
        return linked == 1 ? 0 : 3;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(plainFileBytes(dir.filePath(QStringLiteral("a.TXT")), 1 << 20), kPlayers);
    EXPECT_EQ(plainFileBytes(dir.filePath(QStringLiteral("b.TXT")), 1 << 20), kStaged);
}

}  // namespace
