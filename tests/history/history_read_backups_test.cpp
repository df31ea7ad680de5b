// The backup "<file> By <user>.TXT" a read leaves of the chosen file: an older backup holding a
// draw no other file holds is kept aside and named before it is overwritten, ordinary reads
// replace their own backups without a word, and what a save of a backup ended half way left goes
// at the next read from its folder.
#include "history_read_fixture.h"
#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/save_temporaries.h"

namespace history_read_tests {
namespace {

// The backup "F By <user>.TXT" a read overwrites may hold a draw no other file holds (an older
// F edited by hand): it is kept first and named. Where it cannot be kept, it stays whole and
// the read makes no backup, and says why.
TEST_F(HistoryRead, AnOlderBackupHoldingADrawNoFileHoldsIsKept) {
    const QByteArray olderBackup("2004001 123\r\n2004008 888\r\n");
    const struct {
        const char* label;
        ReadKind kind;
        bool keepingRefused;
    } cases[] = {
        {"whole read", ReadKind::Whole, false},
        {"append read", ReadKind::Append, false},
        {"its keeping refused", ReadKind::Whole, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
        const QString chosen = writeText(
            k3dHistoryFolder + "/h.txt",
            {QStringLiteral("2004001 123"), QStringLiteral("2004002 456"), "2004003 789"});
        const QByteArray chosenBytes = fileBytes(chosen);
        const QString backup = backupCopyPath(chosen, kUser);
        QFile file(backup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(olderBackup);
        file.close();
        if (test.keepingRefused)
            setSaveFaultHook([](const QString& path, SaveStep step) {
                return step == SaveStep::Rename && path.contains(QStringLiteral(" 保留 "));
            });
        ui_.messages.clear();

        ASSERT_TRUE(read(test.kind, chosen));
        setSaveFaultHook({});
        EXPECT_EQ(g.DrawCount, 3);
        const QStringList kept = keptFiles(k3dHistoryFolder);
        if (test.keepingRefused) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(fileBytes(backup), olderBackup);
            // The read's question, and why no backup was made.
            ASSERT_EQ(ui_.messages.size(), 2u);
            EXPECT_TRUE(ui_.messages[1].text.startsWith("读取时未另做备份："))
                << ui_.lastMessage().toStdString();
            EXPECT_TRUE(ui_.messages[1].text.contains("未能另存为"))
                << ui_.lastMessage().toStdString();
        } else {
            // With the history's draws and the chosen file's: one read brings all back.
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(fileBytes(kept[0]),
                      "2004001 123\r\n2004002 456\r\n2004003 789\r\n2004008 888\r\n");
            EXPECT_EQ(fileBytes(backup), chosenBytes);
            ASSERT_EQ(ui_.messages.size(), 2u);
            EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Warning);
            EXPECT_TRUE(ui_.messages[1].text.contains(kept[0]));
            EXPECT_TRUE(ui_.messages[1].text.contains("中有 1 期历史号码是现在的历史号码中没有的"));
            // The read puts its text beside the kept file: reading that file asks to rename it.
            EXPECT_TRUE(ui_.messages[1].text.contains("（读取时如问是否将 "))
                << ui_.messages[1].text.toStdString();
        }
        for (const QString& file : kept) QFile::remove(file);
        QFile::remove(backup);
        QFile::remove(historyTextIn(k3dHistoryFolder));
    }
}

// Ordinary reads replace their own backups without a word: the same file read again, a download
// grown since (with a heading that is no draw), a file tidied by hand after another was read,
// and the program's own history text read back after it grew. A whole read says only which draws
// of the history it replaced the file lacks.
TEST_F(HistoryRead, OrdinaryReadsReplaceTheirOwnBackupsQuietly) {
    const QString heading = QStringLiteral("3D历史开奖号码");
    const QString a = "2004001 123", b = "2004002 456", c = "2004003 789", d = "2004004 000";
    const QString dl = k3dHistoryFolder + "/dl.txt", tidied = k3dHistoryFolder + "/t.txt";
    const QString own = kDigitHistoryFolder + "/" + historyTextName(kUser);
    const struct {
        const char* label;
        QString file;
        ReadKind kind;
        QStringList lines;  // the file as it is when none
        int dropped = 0;    // the history's draws the file lacks
    } reads[] = {
        {"a download", dl, ReadKind::Whole, {heading, a, b}},
        {"the same download again", dl, ReadKind::Whole, {heading, a, b}},
        {"the download grown", dl, ReadKind::Append, {heading, a, b, c}},
        {"the download grown again", dl, ReadKind::Append, {heading, a, b, c, d}},
        {"a file with trailing blanks", tidied, ReadKind::Whole, {a + "  ", b + "  "}, 2},
        {"another file", k3dHistoryFolder + "/other.txt", ReadKind::Whole, {"2003001 111"}, 2},
        {"the blanks tidied away", tidied, ReadKind::Whole, {a, b, c}, 1},
        {"the own text", own, ReadKind::Whole, {a, b}, 1},
        {"more appended", k3dHistoryFolder + "/more.txt", ReadKind::Append, {c}},
        {"the own text grown", own, ReadKind::Whole, {}},
    };
    for (const auto& test : reads) {
        SCOPED_TRACE(test.label);
        QFile::remove(historyTextIn(k3dHistoryFolder));
        const QString path =
            test.lines.isEmpty() ? programPath(test.file) : writeText(test.file, test.lines);
        const QByteArray bytes = fileBytes(path);
        ui_.messages.clear();
        ASSERT_TRUE(read(test.kind, path));
        ASSERT_EQ(ui_.messages.size(), test.dropped ? 2u : 1u) << ui_.lastMessage().toStdString();
        if (test.dropped) {
            EXPECT_TRUE(ui_.lastMessage().startsWith(
                QStringLiteral("整体读取后，原来的历史号码中有 %1 期").arg(test.dropped)))
                << ui_.lastMessage().toStdString();
        }
        EXPECT_EQ(fileBytes(backupCopyPath(path, kUser)), bytes);
    }
    EXPECT_EQ(fileBytes(programPath(own)),
              QByteArray("2004001 123\r\n2004002 456\r\n2004003 789\r\n"));
    EXPECT_TRUE(keptFiles(k3dHistoryFolder).isEmpty());
    EXPECT_TRUE(keptFiles(kDigitHistoryFolder).isEmpty());
}

// A save of a backup ended half way leaves its temporary file in the read's folder, where no
// other sweep looks: the next read from that folder removes those of the user's backups that no
// other process holds. Look-alikes stay whatever they hold: a player's copy of a backup, and the
// temporary files of another user's backup (one whose name ends in this user's) or of another
// file.
TEST_F(HistoryRead, AReadRemovesOnlyTheUsersLeftBackupSavesFromItsFolder) {
    const QString chosen = writeText(k3dHistoryFolder + "/h.txt", {"2004001 123"});
    const QString older = QDir(programPath(k3dHistoryFolder)).filePath("older.txt");
    const struct {
        const char* label;
        QString path;
        bool held = false;  // open here while the read runs
        bool removed = false;
    } files[] = {
        {"an older read's backup", saveTemporaryPath(backupCopyPath(older, kUser), "AbCdEf"), false,
         true},
        {"this read's backup", saveTemporaryPath(backupCopyPath(chosen, kUser), "XyZabc"), false,
         true},
        {"a backup's still held", saveTemporaryPath(backupCopyPath(older, kUser), "HeLdAb"), true},
        {"a player's copy of a backup", backupCopyPath(older, kUser) + ".backup"},
        {"another user's backup", saveTemporaryPath(backupCopyPath(older, "老" + kUser), "AbCdEf")},
        {"another file", saveTemporaryPath(older, "AbCdEf")},
    };
    std::vector<std::unique_ptr<QFile>> holders;
    for (const auto& file : files) {
        ASSERT_TRUE(saveFile(file.path, "half a save")) << file.label;
        if (!file.held) continue;
        holders.push_back(std::make_unique<QFile>(file.path));
        ASSERT_TRUE(holders.back()->open(QIODevice::ReadOnly));
    }

    ASSERT_TRUE(read(ReadKind::Whole, chosen));

    for (const auto& file : files)
        EXPECT_EQ(fileBytes(file.path).toStdString(), file.removed ? "(unreadable)" : "half a save")
            << file.label;
}

}  // namespace
}  // namespace history_read_tests
