// Nothing is lost on a real full disk. Writers that write files, and two that write only
// databases, are run with the program folder and the settings folder on a small file system
// of their own (a tmpfs, mounted when the tests run as root) filled to its last byte. Then:
//  1. every database file passes its integrity check;
//  2. no file that held bytes is emptied, and the disk holds what it held before (or what
//     the run with room leaves, if the action could complete without new space), and what
//     the program holds in memory agrees;
//  3. a refused action was told to the user, in Chinese;
//  4. once the space is back, the same action succeeds.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>

#include "common/state.h"
#include "faults/outcome.h"
#include "output/print_list.h"
#include "storage/gbk_text.h"
#include "support/full_disk.h"

namespace {

// Room for the prepared user and what any action adds.
constexpr qint64 kDiskSize = 64 << 20;

struct FullDiskRow {
    const char* writer;  // a row of the writer table
    // Files the action replaces, put there first (an earlier print file).
    std::function<void(WriterSession&)> placeEarlier = {};
};

std::ostream& operator<<(std::ostream& out, const FullDiskRow& row) { return out << row.writer; }

void placeEarlierPrintFile(WriterSession&) {
    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("旧的打印文件 %1").arg(i);
    if (!writeGbkLines(printFilePath(g.CurrentUser), lines)) qFatal("cannot place a print file");
}

const FullDiskRow kRows[] = {
    {"PrintFile", placeEarlierPrintFile},
    {"PrizeCheckReport"},
    {"ManualEntry"},
    {"WholeRead"},
    {"FortuneSettings"},
    {"ParameterExport"},
    {"NewUser"},
    {"SavedSelectionSave"},
    {"WorkbenchBuild"},
};

// The files under the folders that held bytes.
QStringList filesWithBytes(const QStringList& folders) {
    QStringList files;
    for (const QString& folder : folders)
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            if (it.next(), it.fileInfo().size() > 0) files << it.filePath();
    return files;
}

Outcome run(const WriterRow& row, WriterSession& session) {
    const size_t shownBefore = session.ui.messages.size();
    row.act(session);
    return outcomeOf(row, session, shownBefore);
}

class FullDisk : public ::testing::TestWithParam<FullDiskRow> {};

TEST_P(FullDisk, NothingIsLostOnARealFullDisk) {
    const WriterRow& row = writerRow(GetParam().writer);
    const auto setUp = [&](WriterSession& session) {
        row.setUp(session);
        if (GetParam().placeEarlier) GetParam().placeEarlier(session);
    };
    SmallDisk disk(kDiskSize);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    Outcome after;
    {
        WriterSession session;
        setUp(session);
        after = run(row, session);
    }

    WriterSession session(disk.path());
    setUp(session);
    const Outcome before{seenState(session.folders()), row.memory(session), {}};
    ASSERT_NE(before.stored, after.stored) << "the action changes nothing";
    const QStringList held = filesWithBytes(session.folders());
    // Judged while there is room: a look at a file opens it beside a shared-memory file it
    // cannot make on the full disk, and a file the action leaves as it was is not looked at again.
    ASSERT_TRUE(integrityProblems(session.folders()).isEmpty());
    ASSERT_TRUE(disk.fill()) << disk.freeBytes() << " bytes still free";
    const Outcome full = run(row, session);
    EXPECT_FALSE(showsStatement(full.told)) << full.told.join("\n").toStdString();

    const QStringList damaged = integrityProblems(session.folders());
    EXPECT_TRUE(damaged.isEmpty()) << damaged.join("\n").toStdString();
    for (const QString& path : held)
        EXPECT_GT(QFileInfo(path).size(), 0) << "emptied: " << path.toStdString();
    if (full.stored == after.stored) {
        EXPECT_TRUE(full.memory == after.memory) << firstDifference(after.memory, full.memory);
        EXPECT_TRUE(toldAsSuccessPlusNotice(full.told, after.told))
            << full.told.join("\n").toStdString();
    } else {
        EXPECT_TRUE(full.stored == before.stored)
            << "neither before nor after: "
            << differingParts(before.stored, full.stored).join(", ").toStdString();
        EXPECT_TRUE(full.memory == before.memory) << firstDifference(before.memory, full.memory);
        EXPECT_TRUE(toldOfFailure(full.told, after.told))
            << "not told: " << full.told.join("\n").toStdString();
    }

    disk.makeRoom();
    const Outcome again = run(row, session);
    EXPECT_TRUE(again.stored == after.stored)
        << "the action with room again: "
        << differingParts(after.stored, again.stored).join(", ").toStdString();
    EXPECT_TRUE(again.memory == after.memory) << firstDifference(after.memory, again.memory);
}

INSTANTIATE_TEST_SUITE_P(FileWriters, FullDisk, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.writer); });

}  // namespace
