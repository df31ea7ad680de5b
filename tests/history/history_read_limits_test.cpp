// What a read leaves out: the draw lines beyond the 4096 the history keeps, told and never
// dropped unsaid; and a chosen file gone or holding no draw, which leaves the history, the
// files and the copies as they were.
#include "history_read_fixture.h"
#include "storage/gbk_text.h"

namespace history_read_tests {
namespace {

// A full history of the game runs to about 7,500 draws: the fixture's 4096 and 3404 more.
// The history keeps at most 4096; the lines left out are told, never dropped unsaid.
TEST_F(HistoryRead, DrawLinesBeyond4096AreTold) {
    const QStringList fixture = *readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    QStringList longHistory = fixture;
    for (int i = 1; i <= 3404; ++i)
        longHistory
            << QStringLiteral("%1 %2").arg(2016000 + i).arg(i % 1000, 3, 10, QLatin1Char('0'));
    const int32_t issue4096 = fixture.last().left(7).toInt();
    auto readLines = [&](ReadKind kind, const QStringList& lines) {
        const QString path = writeText(k3dHistoryFolder + QStringLiteral("/long.txt"), lines);
        ui_.messages.clear();
        EXPECT_TRUE(read(kind, path));
        QFile::remove(historyTextIn(k3dHistoryFolder));
    };
    // By issue, with the file that holds them: the file read, renamed in its folder.
    auto expectToldOf = [&](int draws) {
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, then the notice
        const QString told = ui_.messages[1].text;
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("文件中有 %1 期历史号码（第 2016001 期至第 2019404 期）没有读入")
                .arg(draws)))
            << told.toStdString();
        EXPECT_TRUE(told.contains(
            QStringLiteral("这 %1 期保存在 %2 中").arg(draws).arg(historyTextIn(k3dHistoryFolder))))
            << told.toStdString();
        EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Warning);
        EXPECT_EQ(g.DrawCount, 4096);
        EXPECT_EQ(g.DrawDigits[4096][0], issue4096);  // the oldest 4096 draws are kept
        EXPECT_EQ(rows(history(), QStringLiteral("fig")), 4096);
    };

    readLines(ReadKind::Whole, longHistory);
    expectToldOf(3404);
    readLines(ReadKind::Append, longHistory);  // a full history takes none of them
    expectToldOf(3404);

    readLines(ReadKind::Whole, fixture.mid(0, 4090));
    // Nothing left out, nothing of the limit told (the backup of the long file, which alone
    // holds its newer draws, is kept aside and named).
    for (const auto& shown : ui_.messages)
        EXPECT_FALSE(shown.text.contains("没有读入")) << shown.text.toStdString();
    readLines(ReadKind::Append, longHistory);  // room for six of the 3410 newer lines
    expectToldOf(3404);
    EXPECT_EQ(storedDraws(), memoryDraws());
}

// A file kept in place read back, whoever reads it: the reader's own kept file at the limit, as a
// player there does, another user's kept file beside the text or in that user's folder, a
// replaced copy of either name form, and another user's history text or dated text. It stays where
// its box or the net put it, byte for byte, and nothing is made beside it but the net's own copies;
// the box after a read at the limit names it with the draws it alone still holds, each once, by
// their lowest and highest issue. An append read takes it where it stands; a whole read a copy at
// the reader's history text, after the rename question where that text stands. A read that leaves
// nothing out says nothing more.
TEST_F(HistoryRead, AReadOfAFileKeptInPlaceLeavesItWhereItIs) {
    const QStringList fixture = *readGbkLines(QStringLiteral(LOTTO3D_FIXTURES "/history-4096.txt"));
    QStringList newer;
    for (int n = 1; n <= 100; ++n)
        newer << QStringLiteral("%1 %2").arg(2050000 + n).arg(n % 1000, 3, 10, QLatin1Char('0'));
    const QString own =
        kDigitHistoryFolder + "/" + kUser + QStringLiteral(" 保留 20240101-000000.TXT");
    const QString othersBeside = kDigitHistoryFolder + "/新用户1 保留 20240101-154722-2.TXT";
    const QString othersFolder = "新用户1/新用户1 保留 20240101-154722.TXT";
    const QString blanks = kDigitHistoryFolder + "/王 保留 小明 保留 20240101-154722.TXT";
    const QString net = kDigitHistoryFolder + "/已替换/";
    const QString replaced = net + kUser + " 替换 20240101-000000.TXT";
    const QString numbered = net + kUser + " 替换 20240101-000000 第2份.TXT";
    const QString othersText = kDigitHistoryFolder + "/新用户1 3D号码.TXT";
    const QString othersDated = k3dHistoryFolder + "/新用户1 2024-01-01日前 3D号码 .TXT";
    const struct {
        const char* label;
        ReadKind kind;
        QString file;
        int historyDraws;
        bool historyText;  // the reader's history text stands in the way of a whole read
        QStringList lines;
        int taken;        // by the read that takes the file
        QString notRead;  // none where the read leaves nothing out
    } cases[] = {
        {"an append read, 4002 draws and 100 kept", ReadKind::Append, own, 4002, true,
         fixture.mid(0, 4001) + newer, 94, "6 期历史号码（第 2050095 期至第 2050100 期）没有读入"},
        {"an append read, 4095 draws, the last deleted in the kept file", ReadKind::Append, own,
         4095, true, fixture + newer + newer.mid(98), 1,
         "100 期历史号码（第 2050001 期至第 2050100 期）没有读入"},
        {"a whole read", ReadKind::Whole, own, 4002, true,
         newer.mid(0, 6) + fixture + newer.mid(98), 4096,
         QStringLiteral("8 期历史号码（第 %1 期至第 2050100 期）没有读入")
             .arg(fixture[4090].left(7))},
        {"another user's kept file beside the text, whole",
         ReadKind::Whole,
         othersBeside,
         4002,
         true,
         newer,
         100,
         {}},
        {"another user's kept file in that user's folder, whole",
         ReadKind::Whole,
         othersFolder,
         40,
         false,
         fixture.mid(0, 50),
         50,
         {}},
        {"another user's kept file in that user's folder, append",
         ReadKind::Append,
         othersFolder,
         40,
         true,
         fixture.mid(0, 50),
         10,
         {}},
        {"a kept file of a user whose name holds 保留",
         ReadKind::Whole,
         blanks,
         40,
         true,
         fixture.mid(0, 50),
         50,
         {}},
        {"a replaced copy, whole",
         ReadKind::Whole,
         replaced,
         4002,
         true,
         fixture.mid(0, 4001),
         4001,
         {}},
        {"a replaced copy named by its number, whole",
         ReadKind::Whole,
         numbered,
         40,
         false,
         fixture.mid(0, 30),
         30,
         {}},
        {"a replaced copy, append",
         ReadKind::Append,
         replaced,
         40,
         true,
         fixture.mid(0, 50),
         10,
         {}},
        {"another user's history text, whole",
         ReadKind::Whole,
         othersText,
         40,
         true,
         fixture.mid(0, 50),
         50,
         {}},
        {"another user's history text, append",
         ReadKind::Append,
         othersText,
         40,
         true,
         fixture.mid(0, 50),
         10,
         {}},
        {"another user's dated text, whole",
         ReadKind::Whole,
         othersDated,
         40,
         false,
         fixture.mid(0, 30),
         30,
         {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        readWhole(fixture.mid(0, test.historyDraws));
        const QString historyText = userHistoryTextPath(kUser);
        if (test.historyText)
            writeText(kDigitHistoryFolder + "/" + historyTextName(kUser),
                      fixture.mid(0, test.historyDraws));
        ASSERT_TRUE(QDir(programDir()).mkpath(QFileInfo(test.file).path()));
        const QString kept = writeText(test.file, test.lines);
        const QByteArray keptBytes = fileBytes(kept);
        ui_.messages.clear();
        if (test.kind == ReadKind::Whole && test.historyText) {
            ui_.messageAnswers = {MsgResult::Ok};
            const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 1));
            EXPECT_FALSE(read(test.kind, kept, now));  // the history text stands in its way
            EXPECT_EQ(ui_.messages[1].markedText, renameQuestion(kUser, now));
            EXPECT_FALSE(QFileInfo::exists(historyText));
            ui_.messages.clear();
        }
        const QDir folder = QFileInfo(kept).dir();
        const QStringList before = folder.entryList(QDir::Files);
        ASSERT_TRUE(read(test.kind, kept)) << ui_.lastMessage().toStdString();
        EXPECT_EQ(g.DrawCount,
                  test.kind == ReadKind::Whole ? test.taken : test.historyDraws + test.taken);
        EXPECT_EQ(fileBytes(kept), keptBytes);
        // Nothing beside it but what the net itself takes in: no backup, no text of the reader's.
        EXPECT_FALSE(QFileInfo::exists(backupCopyPath(kept, kUser)));
        for (const QString& name : folder.entryList(QDir::Files))
            EXPECT_TRUE(before.contains(name) || folder.filePath(name) == historyText ||
                        (test.file.startsWith(net) && name.startsWith(kUser + " 替换 ")))
                << name.toStdString();
        if (test.kind == ReadKind::Whole) {
            EXPECT_EQ(fileBytes(historyText), keptBytes);
        }
        const QString told = ui_.lastMessage();
        // A whole read that takes fewer of the history's draws says which it dropped, and where
        // they are now.
        const QStringList taken = test.lines.mid(0, test.taken);
        const bool drops =
            test.kind == ReadKind::Whole &&
            std::ranges::any_of(fixture.mid(0, test.historyDraws),
                                [&taken](const QString& line) { return !taken.contains(line); });
        if (drops) {
            EXPECT_TRUE(ui_.messages[1].text.startsWith("整体读取后，原来的历史号码中有"))
                << ui_.messages[1].text.toStdString();
        }
        if (test.notRead.isEmpty()) {
            // The read's question, and the box of what it dropped.
            EXPECT_EQ(ui_.messages.size(), drops ? 2u : 1u) << told.toStdString();
        } else {
            EXPECT_TRUE(told.contains(test.notRead)) << told.toStdString();
            EXPECT_TRUE(told.contains("保存在 " + kept + " 中")) << told.toStdString();
        }
        for (const QString& path :
             {programPath(kDigitHistoryFolder), programPath(net), programPath(k3dHistoryFolder),
              QDir(programDir()).filePath("新用户1")})
            for (const QString& name : QDir(path).entryList(QDir::Files))
                QFile::remove(QDir(path).filePath(name));
    }
}

TEST_F(HistoryRead, UnreadableFileLeavesTheHistoryIntact) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const auto figBefore = tableRows(QStringLiteral("fig"));
    const auto ylqsBefore = tableRows(QStringLiteral("Ylqs"));
    const auto gailvBefore = tableRows(QStringLiteral("Gailv"));
    const auto omissionBefore = g.CurrentOmission;

    // The chosen file vanished before it could be read: nothing to rename, nothing to read.
    const auto view =
        read(ReadKind::Whole, programPath(k3dHistoryFolder + QStringLiteral("/gone.txt")));
    EXPECT_FALSE(view);
    EXPECT_EQ(ui_.messages.back().title, QStringLiteral("输入错误"));
    EXPECT_EQ(ui_.messages.back().icon, MsgIcon::Critical);
    EXPECT_EQ(g.DrawCount, 2);
    EXPECT_EQ(g.CurrentOmission, omissionBefore);
    EXPECT_EQ(tableRows(QStringLiteral("fig")), figBefore);
    EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqsBefore);
    EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailvBefore);
}

TEST_F(HistoryRead, WholeReadOfAFileWithoutADrawChangesNothing) {
    readWhole({QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QString ownText =
        writeText(kDigitHistoryFolder + QStringLiteral("/") + historyTextName(kUser),
                  {QStringLiteral("2004001 123"), QStringLiteral("2004002 456")});
    const QByteArray ownBefore = fileBytes(ownText);
    const auto figBefore = tableRows(QStringLiteral("fig"));
    const auto ylqsBefore = tableRows(QStringLiteral("Ylqs"));
    const auto gailvBefore = tableRows(QStringLiteral("Gailv"));
    const int copyBefore = rows(*filnum(), QStringLiteral("fig"));
    const auto omissionBefore = g.CurrentOmission;
    const auto digitsBefore = memoryDraws();

    const QList<QStringList> files = {
        {},                                  // empty
        {QString(), QStringLiteral("   ")},  // blank lines only
        {QStringLiteral("Dear user,"), QStringLiteral("2004003 12x"), QStringLiteral("1000")},
    };
    for (const QStringList& lines : files) {
        SCOPED_TRACE(lines.join('|').toStdString());
        const QString chosen = writeText(k3dHistoryFolder + QStringLiteral("/wrong.txt"), lines);
        const QByteArray chosenBefore = fileBytes(chosen);
        ui_.messages.clear();
        EXPECT_FALSE(read(ReadKind::Whole, chosen));
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, then what happened
        EXPECT_EQ(ui_.messages[1].text,
                  QStringLiteral("所选文件中没有可读入的历史号码，历史数据没有改变。"));
        EXPECT_EQ(ui_.messages[1].title, defaultTitle());

        EXPECT_EQ(fileBytes(chosen), chosenBefore);  // neither renamed nor backed up
        EXPECT_FALSE(QFileInfo::exists(chosen + QStringLiteral(" By 张三.TXT")));
        EXPECT_FALSE(QFileInfo::exists(historyTextIn(k3dHistoryFolder)));
        EXPECT_EQ(fileBytes(ownText), ownBefore);
        EXPECT_EQ(g.DrawCount, 2);
        EXPECT_EQ(memoryDraws(), digitsBefore);
        EXPECT_EQ(g.CurrentOmission, omissionBefore);
        EXPECT_EQ(tableRows(QStringLiteral("fig")), figBefore);
        EXPECT_EQ(tableRows(QStringLiteral("Ylqs")), ylqsBefore);
        EXPECT_EQ(tableRows(QStringLiteral("Gailv")), gailvBefore);
        EXPECT_EQ(rows(*filnum(), QStringLiteral("fig")), copyBefore);
    }
}

}  // namespace
}  // namespace history_read_tests
