// Every rename of the file layer that puts a file in place or keeps one aside is made durable
// at once by a sync of the folder it landed in: until then the rename lives only in the
// system's cache, and a power cut may undo it while the steps that counted on it survive
// (a history text put in place without its database's commit, a damaged file's backup
// gone with a fresh file in its place).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "storage/all_or_nothing.h"
#include "storage/damaged_database.h"
#include "storage/file_moves.h"
#include "support/write_faults.h"

namespace {

bool placeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct RenameCase {
    const char* name;
    std::function<void(const QDir& dir)> act;
    QStringList renamed;  // the new names, relative to the folder, in order
};

TEST(FolderSync, EveryRenameIsFollowedBySyncOfItsFolder) {
    write_faults::install();
    const std::vector<RenameCase> cases = {
        {"a save over a file",
         [](const QDir& d) { saveFile(d.filePath("a.txt"), "new"); },
         {"a.txt"}},
        {"a written file put in place",
         [](const QDir& d) { renameOver(d.filePath("written"), d.filePath("a.txt")); },
         {"a.txt"}},
        {"a library's file saved",
         [](const QDir& d) {
             saveWrittenFile(d.filePath("book.xlsx"), [](const QString& written) {
                 return placeFile(written, "book") ? QString() : QStringLiteral("not written");
             });
         },
         {"book.xlsx"}},
        // Into another folder: the folder to sync is the one the file lands in.
        {"a file moved into another folder",
         [](const QDir& d) { moveFile(d.filePath("a.txt"), d.filePath("sub/a.txt")); },
         {"sub/a.txt"}},
        {"a damaged database replaced",
         [](const QDir& d) {
             replaceDamaged(d.filePath("data.mdb"), d.filePath("data.mdb.bak"),
                            [](const QString& fresh) { placeFile(fresh, "fresh"); });
         },
         {"data.mdb.fresh", "data.mdb.bak", "data.mdb.bak-wal", "data.mdb"}},
        {"a database kept aside",
         [](const QDir& d) { moveAside(d.filePath("data.mdb"), d.filePath("data.mdb.bak")); },
         {"data.mdb.bak", "data.mdb.bak-wal"}},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QDir d(dir.path());
        ASSERT_TRUE(d.mkpath("sub"));
        for (const char* file : {"a.txt", "written", "data.mdb", "data.mdb-wal"})
            ASSERT_TRUE(placeFile(d.filePath(file), "old"));
        write_faults::arm(0, write_faults::Kind::IoError);
        c.act(d);
        write_faults::disarm();
        QStringList renamed;
        for (const write_faults::RenameMade& rename : write_faults::renamesMade()) {
            renamed << d.relativeFilePath(rename.path);
            EXPECT_TRUE(rename.folderSynced)
                << "renamed without a sync of its folder: " << rename.path.toStdString();
        }
        EXPECT_EQ(renamed.join(", ").toStdString(), c.renamed.join(", ").toStdString());
    }
}

}  // namespace
