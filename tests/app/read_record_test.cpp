// The record of the last whole read tells its file apart: one gone, changed or grown is named,
// and a read that rolled back or never committed is no sign of newer draws.
#include "history_rebuild_fixture.h"
#include "storage/all_or_nothing.h"
#include "storage/file_hooks.h"
#include "storage/gbk_text.h"

namespace rebuild_tests {
namespace {

// A whole read whose copy write was refused, its file then gone or changed: the draws come from
// the newest copy that survives, and the notice names the file the newer draws were read from.
// The file, once back as it was, is never taken over a draw entered after the rebuild.
TEST_F(HistoryRebuild, NamesANewerReadFileThatIsGoneOrChanged) {
    using Step = std::function<void(const QString& file)>;
    const struct {
        const char* label;
        Step lose, bringBack;
        const char* said = "已不在或已改动";
    } rows[] = {
        {"gone", [](const QString& file) { ASSERT_TRUE(QFile::rename(file, file + ".aside")); },
         [](const QString& file) { ASSERT_TRUE(QFile::rename(file + ".aside", file)); }},
        {"changed",
         [this](const QString& file) {
             ASSERT_TRUE(writeGbkLines(file, other + QStringList{"2010003 333"}));
         },
         [this](const QString& file) { ASSERT_TRUE(writeGbkLines(file, other)); }},
        // Far larger than any history text: named without being read.
        {"grown to 2 GB",
         [](const QString& file) { ASSERT_TRUE(QFile::resize(file, qint64(2) << 30)); },
         [this](const QString& file) { ASSERT_TRUE(writeGbkLines(file, other)); },
         "这个文件太大（超过 4 MB），不是历史号码文本，未能读回"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        refuseCopyWrites();
        read(ReadKind::Whole, other);
        const QString file = readFile();
        row.lose(file);
        damage(historyFile());

        QElapsedTimer entry;
        entry.start();
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_LT(entry.elapsed(), 10000) << "the file was read whole";
        EXPECT_EQ(heldDraws(), base);
        const QString told = lastTold();
        EXPECT_TRUE(told.contains("已从筛选数据库")) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("较新的历史号码曾于读取历史时从 %1 读入")
                                      .arg(QDir::toNativeSeparators(file))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(row.said)) << told.toStdString();

        row.bringBack(file);
        enterDraw("345");
        damage(historyFile());
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base + QStringList{"2004005 345"});
        // An older read's file is no loss: the notice says nothing of it.
        EXPECT_FALSE(lastTold().contains(QDir::toNativeSeparators(file)))
            << lastTold().toStdString();
        TearDown();
    }
}

// A whole read that does not commit leaves no record of its file, whether the record itself
// could not be saved or the commit after it failed: the user is told, and a later rebuild takes
// the draws the history kept, not the file's.
TEST_F(HistoryRebuild, AWholeReadThatRollsBackLeavesNoRecord) {
    const struct {
        const char* label;
        std::function<void()> refuse;
    } rows[] = {
        {"record refused",
         [] {
             const QString record = textRecordFile(kUser);
             setSaveFaultHook([record](const QString& path, SaveStep step) {
                 return step == SaveStep::Write && path == record;
             });
         }},
        // A deferred constraint broken by every stored draw fails only the commit.
        {"commit refused",
         [] {
             for (const char* sql :
                  {"PRAGMA foreign_keys = ON", "CREATE TABLE held (id INTEGER PRIMARY KEY)",
                   "CREATE TABLE holding (id REFERENCES held (id) DEFERRABLE INITIALLY DEFERRED)",
                   "CREATE TRIGGER broken AFTER INSERT ON fig BEGIN INSERT INTO holding VALUES "
                   "(1); END"})
                 g.dbHistory->exec(sql);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        const QString record = textRecordFile(kUser);
        const QStringList recordBefore = linesOf(record);
        row.refuse();
        read(ReadKind::Whole, other);
        EXPECT_TRUE(lastTold().contains("保存历史号码时出错")) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base);
        EXPECT_EQ(linesOf(record), recordBefore);

        damage(historyFile());
        ASSERT_TRUE(enter()) << lastTold().toStdString();
        EXPECT_EQ(heldDraws(), base);
        TearDown();
    }
}

// A read whose process ended before its commit, as at a power cut, leaves its record a step
// ahead of the history it never reached. The next start forgets it: the draw entered then takes
// the read's number, and a rebuild must still take that draw over the read's file.
TEST_F(HistoryRebuild, ForgetsTheRecordOfAReadThatNeverCommitted) {
    read(ReadKind::Whole, first);
    enterDraw("012");
    leave();
    QStringList databases;
    for (const QString& file : {historyFile(), userFile("filnum.mdb")})
        for (const QString& side : QStringList{""} + kDatabaseSideFiles) databases << file + side;
    const FileSnapshot beforeRead(databases);
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    read(ReadKind::Whole, other);
    leave();
    ASSERT_TRUE(beforeRead.restore());  // the read's commit never reached the disk

    ASSERT_TRUE(enter()) << lastTold().toStdString();
    ASSERT_EQ(heldDraws(), base);
    enterDraw("345");
    damage(historyFile());
    ASSERT_TRUE(enter()) << lastTold().toStdString();
    EXPECT_EQ(heldDraws(), base + QStringList{"2004005 345"});
}

}  // namespace
}  // namespace rebuild_tests
