// What a change lets go on a sign goes among the replaced copies (数字历史号码/已替换) without a
// word, and the net lets go of a draw only where another file holds it, on any file system.
#include "history_rebuild_fixture.h"
#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"

namespace rebuild_tests {
namespace {

// What a change lets go on a sign that it is an earlier state (a removal, a whole read the history
// descends from) goes among the replaced copies without a word; an entry, which overwrites a text
// whose every draw the history holds, adds nothing there.
TEST_F(HistoryRebuild, ReplacedCopiesHoldWhatASignLetGo) {
    startFromBase();
    const auto newestReplaced = [] {
        const QStringList copies = replacedCopies(kUser);
        return copies.isEmpty() ? QStringList() : linesOf(copies.last());
    };
    const auto entryAddsNothing = [&](const char* digits) {
        const qsizetype before = replacedCopies(kUser).size();
        enterDraw(digits);
        EXPECT_EQ(replacedCopies(kUser).size(), before) << "an entry after " << digits;
    };
    entryAddsNothing("345");
    QStringList text = linesOf(this->text());
    deleteLast();
    EXPECT_EQ(newestReplaced(), text) << "the text as it stood before the delete";
    entryAddsNothing("678");
    text = linesOf(this->text());
    clear();
    enterDraw("111");
    EXPECT_EQ(newestReplaced(), text) << "the cleared text";
    EXPECT_FALSE(allTold().contains("替换")) << allTold().toStdString();
    text = linesOf(this->text());
    read(ReadKind::Whole, other);
    // The read tells the draw it dropped, and where it is now.
    EXPECT_TRUE(allTold().contains(QDir::toNativeSeparators(replacedCopies(kUser).last())))
        << allTold().toStdString();
    enterDraw("222");
    EXPECT_EQ(newestReplaced(), text) << "the text of the history the read replaced";
    entryAddsNothing("333");
}

// The net never lets go of a draw no other file holds: not for the clock, not for the number of
// changes after it. A whole read says what it drops, so that advice followed late drops no draw
// typed since without a word; and a draw deleted and typed again leaves nothing in the net.
TEST_F(HistoryRebuild, TheNetKeepsWhatOnlyItHolds) {
    // The lines neither the history nor a file of the net holds.
    const auto notHeld = [this](const QStringList& wanted) {
        QStringList found = heldDraws();
        for (const QString& file : replacedCopies(kUser)) found += linesOf(file);
        QStringList lost;
        for (const QString& line : wanted)
            if (!found.contains(line)) lost << line;
        return lost;
    };
    const QString future = QStringLiteral(" 替换 20991231-1200%1.TXT");
    const struct {
        const char* label;
        std::function<void(HistoryRebuild&, QStringList& had)> events;
    } rows[] = {
        {"advice followed after a later entry",
         [this](HistoryRebuild& t, QStringList& had) {
             // The history put back from a copy taken before two entries: the opening keeps the
             // filter copy and advises reading it whole. A draw is typed before the advice is
             // followed.
             t.leave();
             const FileSnapshot older({t.historyFile()});
             ASSERT_TRUE(t.enter());
             t.enterDraw("555");
             t.enterDraw("666");
             t.leave();
             ASSERT_TRUE(older.restore());
             ASSERT_TRUE(t.enter());
             const QString advised = t.advisedFile();
             ASSERT_FALSE(advised.isEmpty()) << t.allTold().toStdString();
             t.enterDraw("123");
             const size_t before = ui.messages.size();
             t.readAsAdvised(advised);
             QStringList toldNow;
             for (size_t n = before; n < ui.messages.size(); ++n) toldNow << ui.messages[n].text;
             const QString told = toldNow.join('\n');
             // The history holds issue 2004005 again, with the digits read: the box says so.
             EXPECT_TRUE(
                 told.contains("原来的历史号码中有 1 期不在现在的历史号码中，其中有 1 期的号码与"
                               "现在的历史号码不同（第 2004005 期现在的历史号码为 555，原来为 "
                               "123）"))
                 << told.toStdString();
             EXPECT_TRUE(told.contains(QDir::toNativeSeparators(replacedCopiesFolder())))
                 << told.toStdString();
             had = t.base + QStringList{"2004005 555", "2004006 666", "2004005 123"};
         }},
        {"30 files named in the future, then a delete",
         [&](HistoryRebuild& t, QStringList& had) {
             ASSERT_TRUE(QDir().mkpath(replacedCopiesFolder()));
             for (int n = 1; n <= 30; ++n) {
                 const QString line = QStringLiteral("20990%1 999").arg(n, 2, 10, QLatin1Char('0'));
                 ASSERT_TRUE(
                     writeGbkLines(QDir(replacedCopiesFolder())
                                       .filePath(kUser + future.arg(n, 2, 10, QLatin1Char('0'))),
                                   {line}));
                 had << line;
             }
             had += linesOf(t.text());
             t.deleteLast();
         }},
        {"a whole read of another file, then 31 deletes with other digits typed",
         [](HistoryRebuild& t, QStringList& had) {
             had = linesOf(t.text());
             t.read(ReadKind::Whole, t.other);
             for (int n = 0; n < 31; ++n) {
                 t.enterDraw(QString::number(100 + 7 * n));  // other digits each time
                 had << linesOf(t.text()).last();
                 t.deleteLast();
             }
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        startFromBase();
        QStringList had;
        row.events(*this, had);
        enterDraw("777");
        EXPECT_EQ(notHeld(had), QStringList()) << allTold().toStdString();
        EXPECT_EQ(boxBreaches().join('\n').toStdString(), "");
        TearDown();
    }
    // A draw deleted and typed again: the net holds nothing the history does not.
    startFromBase();
    deleteLast();
    ASSERT_EQ(replacedCopies(kUser).size(), 1);
    enterDraw("012");
    EXPECT_EQ(replacedCopies(kUser), QStringList());
    EXPECT_EQ(allTold().toStdString(), "");
}

// A net on another file system takes a copy all the same: copied, synced, then removed.
TEST_F(HistoryRebuild, TheNetOnAnotherFileSystemTakesItsCopies) {
    SmallDisk disk(4 << 20);
    ASSERT_TRUE(disk.unavailable().isEmpty()) << disk.unavailable().toStdString();
    startFromBase();
    ASSERT_TRUE(QFile::link(disk.path(), replacedCopiesFolder()));
    const QStringList before = linesOf(text());
    deleteLast();
    EXPECT_EQ(allTold().toStdString(), "");
    const QStringList copies = replacedCopies(kUser);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(linesOf(copies.last()), before);
    EXPECT_EQ(QDir(programPath(kDigitHistoryFolder)).entryList(QDir::Files),
              QStringList{historyTextName(kUser)});
}

}  // namespace
}  // namespace rebuild_tests
