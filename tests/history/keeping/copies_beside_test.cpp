// The copies the program places beside a text linked in from another disk, known by its record of
// each: only the copy it placed matches its record. A file of the player's at a copy's name stays
// with its bytes, though the history holds every draw of it: saved anew at the same size, where
// the disk hands the freed inode straight back, or written over in place at the same size, also
// within the second a disk of whole-second times keeps; so does a copy whose record is of the form
// from before, which knew a copy by its inode and size alone. A copy a tidy took aside and left so
// is put back by its record; a copy let go takes its record along. A disk that comes back under
// another device number (plugged into another port) still holds the program's copy, even where the
// program looked for it while the disk was away.
#include "history/keeping/copies_beside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QThread>
#include <optional>

#include "history/history_fixture.h"
#include "history/keeping/replaced_copies.h"
#include "history/keeping/taken_aside.h"
#include "history/manual_entry.h"
#include "storage/file_moves.h"
#include "storage/settings_store.h"
#include "support/history_fixture.h"
#include "support/whole_second_disk.h"

namespace {

// What becomes of the copy once placed, before the next entry.
enum class Then {
    Untouched,         // it goes, every draw of it in the history
    TakenAside,        // a tidy took it aside and the program ended: put back, then it goes
    SavedAnew,         // removed, and a file of the player's saved at its name: it stands
    RewrittenInPlace,  // the player wrote other bytes over it in place: it stands
    RecordedBefore,    // its record is of the form from before the times and the digest: it stands
    // Its disk was unplugged, the net listed meanwhile (a read, a deletion list it), and it came
    // back through another loop device, an empty folder at its place between: it goes
    MountedAgain,
    // Its disk came back through another loop device, its record of the form that still named the
    // device: it goes
    MountedAgainRecordedWithDevice,
};
struct CopyCase {
    const char* name;
    ImageKind disk;
    Then then;
};
std::ostream& operator<<(std::ostream& out, const CopyCase& row) { return out << row.name; }

ino_t inodeOf(const QString& path) {
    struct stat file {};
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 ? file.st_ino : 0;
}

dev_t deviceOf(const QString& path) {
    struct stat file {};
    return ::stat(QFile::encodeName(path).constData(), &file) == 0 ? file.st_dev : 0;
}

// The same bytes with the first two lines swapped: as many bytes, the same draws, another file.
QByteArray linesSwapped(const QByteArray& bytes) {
    const qsizetype first = bytes.indexOf("\r\n") + 2;
    const qsizetype second = bytes.indexOf("\r\n", first) + 2;
    return bytes.mid(first, second - first) + bytes.left(first) + bytes.mid(second);
}

bool writeAt(const QString& path, const QByteArray& bytes, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    return ::close(fd) == 0 && written;
}

class ACopyBesideALinkedText : public HistoryFixture,
                               public ::testing::WithParamInterface<CopyCase> {
  protected:
    void SetUp() override {
        HistoryFixture::SetUp();
        std::vector<NewDraw> draws;
        for (int n = 1; n <= 6; ++n) draws.push_back({2004000 + n, {n % 10, (n * 3) % 10, 7}});
        ASSERT_TRUE(AppendDraws(history(), filnum(), draws, AppendMode::ReplaceHistory).ok());
        ASSERT_TRUE(writeHistoryText());
        const QString folder = dir_.filePath(QStringLiteral("盘"));
        ASSERT_TRUE(QDir().mkpath(folder));
        disk_.emplace(folder, 8 << 20, GetParam().disk);
        ASSERT_TRUE(disk_->unavailable().isEmpty()) << disk_->unavailable().toStdString();
        text_ = userHistoryTextPath(kUser);
        file_ = QDir(folder).filePath(QStringLiteral("我的 3D号码.TXT"));
        ASSERT_TRUE(moveFile(text_, file_));
        ASSERT_TRUE(QFile::link(file_, text_));
    }
    void TearDown() override {
        disk_.reset();
        HistoryFixture::TearDown();
    }

    void entry() {
        ASSERT_EQ(
            entryBoxChanged(3, {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")},
                            history(), filnum())
                .action,
            EntryResult::Action::Stored);
    }

    std::optional<ImageDisk> disk_;
    QString text_;
    QString file_;
};

TEST_P(ACopyBesideALinkedText, GoesOnlyAsPlacedAndThePlayersFileStands) {
    const bool playersFile = GetParam().then == Then::SavedAnew ||
                             GetParam().then == Then::RewrittenInPlace ||
                             GetParam().then == Then::RecordedBefore;
    // On a disk of whole-second times the player's file comes within the second of the copy's
    // record, so that only the bytes tell them apart: begun early in a second to leave it time.
    if (playersFile && GetParam().disk == ImageKind::WholeSeconds &&
        QTime::currentTime().msec() > 300)
        QThread::msleep(1000 - QTime::currentTime().msec());
    // The text a reader holds cannot go into the net across disks: it goes beside itself.
    const int reader = ::open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_NO_FATAL_FAILURE(entry());
    ::close(reader);
    const QStringList copies = replacedCopies(kUser);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = copies[0];
    const ino_t placed = inodeOf(copy);
    QByteArray players = linesSwapped(fileBytes(copy));
    switch (GetParam().then) {
        case Then::Untouched:
            break;
        case Then::TakenAside:
            // As a tidy takes it to judge it; the program ended there, and starts anew.
            ASSERT_TRUE(moveToTakenName(copy).failure.isEmpty());
            g.ReplacedNet = NetSession{};
            break;
        case Then::SavedAnew:
            ASSERT_TRUE(QFile::remove(copy));
            ASSERT_TRUE(writeAt(copy, players, O_CREAT | O_EXCL));
            ASSERT_EQ(inodeOf(copy), placed) << "the disk gave the new file another inode";
            break;
        case Then::RewrittenInPlace:
            ASSERT_TRUE(writeAt(copy, players, 0));
            break;
        case Then::RecordedBefore: {
            const QString section = QStringLiteral("CopiesBeside");
            const QStringList keys = settings().keys(kUser, section);
            ASSERT_EQ(keys.size(), 1);
            struct stat file {};
            ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &file), 0);
            ASSERT_TRUE(settings().set(kUser, section, keys[0],
                                       QStringLiteral("%1 %2 %3 %4")
                                           .arg(file.st_dev)
                                           .arg(file.st_ino)
                                           .arg(file.st_size)
                                           .arg(copy)));
            players = fileBytes(copy);
            break;
        }
        case Then::MountedAgainRecordedWithDevice: {
            const QString section = QStringLiteral("CopiesBeside");
            const QStringList keys = settings().keys(kUser, section);
            ASSERT_EQ(keys.size(), 1);
            ASSERT_TRUE(settings().set(kUser, section, keys[0],
                                       QStringLiteral("%1 %2")
                                           .arg(deviceOf(copy))
                                           .arg(settings().get(kUser, section, keys[0]))));
            [[fallthrough]];
        }
        case Then::MountedAgain: {
            const dev_t before = deviceOf(copy);
            ASSERT_EQ(disk_->unplug(), QString());
            if (GetParam().then == Then::MountedAgain) {
                EXPECT_EQ(replacedCopies(kUser), QStringList());
            }
            ASSERT_EQ(disk_->plugInAgain(), QString());
            ASSERT_NE(deviceOf(copy), before) << "the disk came back under the same device number";
            break;
        }
    }
    ASSERT_NO_FATAL_FAILURE(entry());
    EXPECT_FALSE(QFileInfo::exists(takenPathOf(copy)));
    EXPECT_EQ(replacedCopies(kUser), QStringList());
    // No record outlives its copy.
    EXPECT_EQ(settings().keys(kUser, QStringLiteral("CopiesBeside")), QStringList());
    if (playersFile)
        EXPECT_EQ(fileBytes(copy), players);
    else
        EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(ui_.messages.empty()) << ui_.lastMessage().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CopiesBeside, ACopyBesideALinkedText,
    ::testing::Values(CopyCase{"Ext4Untouched", ImageKind::Ext4, Then::Untouched},
                      CopyCase{"Ext4TakenAside", ImageKind::Ext4, Then::TakenAside},
                      CopyCase{"Ext4SavedAnew", ImageKind::Ext4, Then::SavedAnew},
                      CopyCase{"Ext4RewrittenInPlace", ImageKind::Ext4, Then::RewrittenInPlace},
                      CopyCase{"Ext4RecordedBefore", ImageKind::Ext4, Then::RecordedBefore},
                      CopyCase{"Ext4MountedAgain", ImageKind::Ext4, Then::MountedAgain},
                      CopyCase{"WholeSecondsTakenAside", ImageKind::WholeSeconds, Then::TakenAside},
                      CopyCase{"WholeSecondsSavedAnew", ImageKind::WholeSeconds, Then::SavedAnew},
                      CopyCase{"WholeSecondsRewrittenInPlace", ImageKind::WholeSeconds,
                               Then::RewrittenInPlace},
                      CopyCase{"WholeSecondsMountedAgainRecordedWithDevice",
                               ImageKind::WholeSeconds, Then::MountedAgainRecordedWithDevice}),
    [](const auto& info) { return std::string(info.param.name); });

// The record of a copy whose folder is away (gone from its path, or another folder there: the
// empty one its disk is mounted over) waits for it; but once the program places a copy where
// another folder stands at that path (one made anew; FAT numbers its folders anew at each mount),
// the records of the folder gone wait for nothing, and go: no record waits for good.
TEST(CopiesBesideFolders, ARecordWaitsForItsFolderUntilACopyIsPlacedInAnotherThere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    setProgramFolders(dir.filePath(QStringLiteral("program")),
                      dir.filePath(QStringLiteral("settings")));
    const QString user = QStringLiteral("张三");
    const QString section = QStringLiteral("CopiesBeside");
    const auto placeCopy = [&](const QString& folder, const QString& name) {
        const QString path = QDir(dir.filePath(folder)).filePath(name);
        EXPECT_TRUE(QDir().mkpath(dir.filePath(folder)));
        EXPECT_TRUE(writeAt(path, "2004001 123\r\n", O_CREAT | O_EXCL));
        recordCopyBeside(user, path);
        return path;
    };
    placeCopy(QStringLiteral("盘"), QStringLiteral("甲.TXT"));
    placeCopy(QStringLiteral("另一个盘"), QStringLiteral("乙.TXT"));
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("盘"), QStringLiteral("盘.走了")));
    ASSERT_TRUE(
        QDir(dir.path()).rename(QStringLiteral("另一个盘"), QStringLiteral("另一个盘.走了")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("盘")));
    EXPECT_TRUE(copiesBeside(user).empty());
    EXPECT_EQ(settings().keys(user, section).size(), 2);

    const QString placed = placeCopy(QStringLiteral("盘"), QStringLiteral("丙.TXT"));
    const std::vector<CopyBeside> copies = copiesBeside(user);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].path, placed);
    // The copy in the folder that is away only waits.
    EXPECT_EQ(settings().keys(user, section).size(), 2);
}

}  // namespace
