// What a read leaves out: the draw lines beyond the 4096 the history keeps, told and never
// dropped unsaid; and a chosen file gone or holding no draw, which leaves the history, the
// files and the copies as they were.
#include "history_read_fixture.h"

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
    auto expectToldOf = [&](int lines) {
        ASSERT_EQ(ui_.messages.size(), 2u);  // the read's question, then the notice
        EXPECT_EQ(ui_.messages[1].text, linesBeyondLimitText(lines));
        EXPECT_TRUE(ui_.messages[1].text.contains(QStringLiteral("3404 行")));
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
