// What saves ended half way left is removed at a start and at the entry of a user: the
// program's own temporary files, known by the mark on their names, and nothing else. A player's
// copies beside the program's files keep their bytes, whatever names they carry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

#include "app/main_window/frmmain.h"
#include "app/program_start.h"
#include "history/history_lines.h"
#include "history/keeping/replaced_copies.h"
#include "history/left_history_saves.h"
#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"
#include "storage/save_temporaries.h"
#include "storage/settings_store.h"
#include "support/child_process.h"
#include "support/network_folder.h"
#include "support/program_folder_fixture.h"
#include "support/user_draws.h"

namespace left_saves_tests {
namespace {

const QString kUser = QStringLiteral("甲");

QByteArray bytesNow(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

class LeftSaves : public ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        fillUserFolder(programDir(), kUser);
        ASSERT_TRUE(settings().setEntries(kApp, {{"Option", "Usernum", "1"},
                                                 {"Username1", "Name", kUser},
                                                 {"Username1", "Password", ""}}));
        for (const QString& app : userSettingsApps(kUser))
            ASSERT_TRUE(settings().set(app, "Initial", "SelectHst", "1"));
        enter();
        enterDraw("123", ui);  // writes the history text
        window.reset();
        ASSERT_TRUE(writeGbkLines(keptFile(), {"2004001 444", "2004002 555"}));
    }
    void TearDown() override {
        window.reset();
        ProgramFolderTest::TearDown();
    }
    void enter() {
        window = enterUser(kUser, ui);
        ASSERT_FALSE(window->mustEnd());
    }
    QString keptFile() const {
        return QDir(programPath(kDigitHistoryFolder)).filePath(kUser + " 保留 20240101-000000.TXT");
    }
    // A copy among the replaced copies.
    QString replacedCopy() const {
        const QString copy =
            QDir(replacedCopiesFolder()).filePath(kUser + " 替换 20240101-000000 第1份.TXT");
        return QDir().mkpath(replacedCopiesFolder()) && writeGbkLines(copy, {"2004001 444"})
                   ? copy
                   : QString();
    }
    // The history text moved into a folder of the player's and linked in: the file it leads to.
    QString linkTheText() const {
        const QString linked = dir.filePath("同步/我的 3D号码.TXT");
        return QDir().mkpath(QFileInfo(linked).path()) &&
                       QFile::rename(userHistoryTextPath(kUser), linked) &&
                       QFile::link(linked, userHistoryTextPath(kUser))
                   ? linked
                   : QString();
    }

    std::unique_ptr<Frmmain> window;
};

// A player who copies a file before editing it by hand names the copy with a word of their
// own; six letters make it look like what a save leaves beside its file ("<file>.AbCdEf"),
// which it is not. Each copy of the table stays as it was across a start and an entry, while the
// program's own temporary file beside each of the same files goes. The history text is kept in a
// folder of the player's and linked in: beside the file it leads to as beside the link; and
// beside a copy among the replaced copies. In the user's folder the scratch folder an online update
// left goes with what it holds, a link of its form goes as a link, and a file of the player's named
// as the download once was stays.
TEST_F(LeftSaves, APlayersCopiesStayWhateverTheirNamesAndOnlyTheProgramsOwnFilesGo) {
    const QString linked = linkTheText();
    ASSERT_FALSE(linked.isEmpty());
    const QStringList words{"backup", "before", "Backup", "edited"};
    QStringList files{userHistoryTextPath(kUser), linked, keptFile(), replacedCopy(),
                      settings().filePath(kApp)};
    for (const QString& app : userSettingsApps(kUser)) files << settings().filePath(app);
    std::map<QString, QByteArray> copies;
    QStringList leftByKilledSaves;
    for (const QString& file : files) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        for (const QString& word : words) {
            const QString copy = file + "." + word;
            copies[copy] = "2099001 555 " + copy.toUtf8() + "\r\n";
            ASSERT_TRUE(saveFile(copy, copies[copy]));
        }
        leftByKilledSaves << saveTemporaryPath(file, "AbCdEf");
        ASSERT_TRUE(saveFile(leftByKilledSaves.back(), "half a save"));
    }
    const QDir userFolder(programPath(kUser));
    const QString download = userFolder.filePath("中国福利彩票3D.download");
    copies[download] = "the player's";
    ASSERT_TRUE(saveFile(download, copies[download]));
    const QDir updateLeft(userFolder.filePath(".中国福利彩票3D.downloading-AbCdEf"));
    ASSERT_TRUE(updateLeft.mkpath("."));
    for (const char* name : {"download", "download-wal", ".download.lotto3d.XyZabc"})
        ASSERT_TRUE(saveFile(updateLeft.filePath(name), "left"));
    const QString playersFolder = dir.filePath("我的文件夹");
    ASSERT_TRUE(QDir().mkpath(playersFolder));
    copies[QDir(playersFolder).filePath("download")] = "the player's";
    ASSERT_TRUE(saveFile(QDir(playersFolder).filePath("download"), "the player's"));
    const QString linkLikeLeft = userFolder.filePath(".体育全国联网排列3.downloading-GhIjKl");
    ASSERT_TRUE(QFile::link(playersFolder, linkLikeLeft));
    leftByKilledSaves << updateLeft.path() << linkLikeLeft;

    ASSERT_TRUE(prepareProgramStart());
    enter();

    for (const auto& [copy, bytes] : copies) EXPECT_EQ(bytesNow(copy), bytes) << copy.toStdString();
    for (const QString& left : leftByKilledSaves)
        EXPECT_FALSE(QFileInfo::exists(left) || QFileInfo(left).isSymLink()) << left.toStdString();
}

// On NFSv4 and SMB, which refuse every lease with EAGAIN as a local file system refuses one on a
// held file, what killed saves left goes all the same where no process holds it; one a running
// save still writes stays.
TEST_F(LeftSaves, OnNetworkFoldersTheyGoWhereNoProcessHoldsThem) {
    for (const unsigned long kind : {kNfsKind, kSmb2Kind}) {
        SCOPED_TRACE(kind);
        const NetworkFolder folder(EAGAIN, kind);
        QStringList left;
        for (const QString& file :
             {userHistoryTextPath(kUser), keptFile(), settings().filePath(kApp)}) {
            left << saveTemporaryPath(file, "AbCdEf");
            ASSERT_TRUE(saveFile(left.back(), "half a save"));
        }
        const QString writing = saveTemporaryPath(userHistoryTextPath(kUser), "GhIjKl");
        ASSERT_TRUE(saveFile(writing, "a save still writing"));
        QFile writer(writing);
        ASSERT_TRUE(writer.open(QIODevice::Append));

        window.reset();
        ASSERT_TRUE(prepareProgramStart());
        enter();

        for (const QString& file : left) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(bytesNow(writing), "a save still writing");
        writer.close();
        ASSERT_TRUE(QFile::remove(writing));
    }
}

// In a sandbox's own PID namespace, on a folder that refuses leases as NFSv4 does, neither a lease
// nor /proc can tell whether a process outside holds a file. What killed saves left beside a linked
// text and among the replaced copies goes all the same where no save holds its lock on it; a save
// that still writes its file, outside the sandbox, holds its lock, and its file stays.
TEST_F(LeftSaves, InASandboxWithoutLeasesTheyGoWhereNoSaveHoldsThem) {
    const QString linked = linkTheText();
    ASSERT_FALSE(linked.isEmpty());
    QStringList left;
    for (const QString& file : {linked, replacedCopy()}) {
        left << saveTemporaryPath(file, "AbCdEf");
        ASSERT_TRUE(saveFile(left.back(), "half a save"));
    }
    QString writing;
    const int writer = createSaveTemporary(linked, writing);
    ASSERT_GE(writer, 0);

    const ChildRun run = runInChild(Surroundings::OwnPidNamespace, [] {
        const NetworkFolder folder(EAGAIN, kNfsKind);
        removeLeftHistorySaves(kUser);
        return 0;
    });
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();

    for (const QString& file : left) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFile::exists(writing));
    ::close(writer);
    ASSERT_TRUE(QFile::remove(writing));
}

}  // namespace
}  // namespace left_saves_tests
