// The prize-check report: its file name, its lines and bet layout, the GBK CR LF file, and
// the listing and deleting that the viewer uses.
#include "output/prize_report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/gbk_text.h"

namespace {

// Builds reports for one fixed moment and draw and compares name, lines and written bytes with
// exact text. report() supplies the data for the layout and writing tests, while writeFile()
// plants files with chosen modification times for the listing test. The single-digit hour, minute
// and second show where zeros are padded: 9:05:07 in the lines, 9.5.7 in the file name. Tests that
// touch the disk work in a temporary folder that is removed when they end.
const QDateTime kWhen(QDate(2008, 10, 18), QTime(9, 5, 7));

// Cost is derived as 2 per bet, but hits and income are taken as given and need not agree with the
// bets. The last digit counts up from 4 and wraps, so the seventh bet is 3 5 0.
PrizeReport report(int bets, qint64 hits, qint64 income) {
    PrizeReport r;
    r.when = kWhen;
    r.issue = 2004001;
    r.draw = {3, 5, 4};
    r.hits = hits;
    r.cost = 2 * bets;
    r.income = income;
    for (int i = 0; i < bets; ++i) r.bets.push_back({3, 5, (4 + i) % 10});
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Closed and reopened so that no buffered write can renew the modification time after it is
    // set. ReadWrite keeps the bytes; WriteOnly would truncate the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

TEST(PrizeReport, FileNameHasNoLeadingZerosAndNoPathCharacters) {
    EXPECT_EQ(prizeReportFileName(kWhen), "08-10-18日9.5.7秒兑奖.txt");
    EXPECT_EQ(prizeReportFileName(QDateTime(QDate(2010, 1, 2), QTime(23, 0, 59))),
              "10-1-2日23.0.59秒兑奖.txt");
    // Only the year keeps two digits, so 2000 gives 00 while the other fields drop their leading
    // zero.
    EXPECT_EQ(prizeReportFileName(QDateTime(QDate(2000, 12, 31), QTime(0, 0, 0))),
              "00-12-31日0.0.0秒兑奖.txt");
}

TEST(PrizeReport, LinesOfAWinningCheck) {
    const QStringList lines = prizeReportLines(report(4, 1, 980));
    const QStringList head = {
        "兑奖日期:2008-10-18", "兑奖时间:9:05:07", "组号方式:超级组合", "开奖期数:2004001",
        "开奖结果3 5 4",       "中出1注",          "购买4注",           "支出8圆",
        "收入980圆",           "盈亏972圆",        "个人购买情况如下:"};
    // Stops the test here if a line is missing, since lines[11] is read below.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.mid(0, 11), head);
    // A bet fills 12 characters, four spaces, three digits and five spaces, so four bets make 48.
    EXPECT_EQ(lines[11], "    354         355         356         357     ");
    EXPECT_EQ(lines[11].size(), 48);
}

TEST(PrizeReport, BetLinesHoldFourBetsAndTheRest) {
    const struct {
        int bets;
        QList<int> lengths;
    } cases[] = {{0, {}}, {1, {12}}, {4, {48}}, {5, {48, 12}}, {8, {48, 48}}, {11, {48, 48, 36}}};
    // The bet lines start after the 11 fixed ones. Eleven bets split into 4, 4 and 3, giving 48,
    // 48 and 36, and no bets give no line at all.
    for (const auto& c : cases) {
        const QStringList lines = prizeReportLines(report(c.bets, 0, 0));
        QList<int> lengths;
        for (const QString& line : lines.mid(11)) lengths << int(line.size());
        EXPECT_EQ(lengths, c.lengths) << c.bets;
    }
    const QStringList none = prizeReportLines(report(0, 0, 0));
    EXPECT_EQ(none.mid(5), QStringList({"中出0注", "购买0注", "支出0圆", "收入0圆", "盈亏0圆",
                                        "个人购买情况如下:"}));
    EXPECT_EQ(prizeReportLines(report(4, 0, 0))[9], "盈亏-8圆");
}

TEST(PrizeReport, WrittenAsGbkWithCrLfIntoANewFolder) {
    QTemporaryDir dir;
    // Neither user nor duijiang exists yet, so writing has to create both levels.
    const QString folder = dir.filePath("user/duijiang");
    ASSERT_TRUE(writePrizeReport(folder, report(5, 1, 980)));
    QFile file(folder + "/08-10-18日9.5.7秒兑奖.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(toGbk("兑奖日期:2008-10-18\r\n兑奖时间:9:05:07\r\n")));
    // The fifth bet ends in 4 + 4 = 8 and stands alone on the second bet line.
    EXPECT_TRUE(bytes.endsWith("\r\n    358     \r\n"));
    // 11 fixed lines and 2 bet lines, the last one ended by a line break too.
    EXPECT_EQ(bytes.count("\r\n"), 13);

    // A folder that cannot be made is a failure, not a silent success.
    QFile blocker(dir.filePath("blocked"));
    // A plain file where a parent folder is needed makes creating the folder fail without relying
    // on access rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(writePrizeReport(dir.filePath("blocked/duijiang"), report(1, 0, 0)));
}

TEST(PrizeReport, ListingIsOldestFirstWithTheFirstTwoLines) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QDateTime base(QDate(2020, 1, 1), QTime(12, 0));
    // b is written before a but dated ten seconds later, so the order of writing cannot give the
    // expected list.
    writeFile(folder + "/b兑奖.txt", toGbk("兑奖日期:B\r\n兑奖时间:2\r\nx\r\n"), base.addSecs(20));
    writeFile(folder + "/a兑奖.txt", toGbk("兑奖日期:A\r\n兑奖时间:1\r\n"), base.addSecs(10));
    writeFile(folder + "/c兑奖.txt", toGbk("only one line\r\n"), base.addSecs(30));
    writeFile(folder + "/other.txt", "x", base);
    QDir(folder).mkdir("d兑奖.txt");  // a folder is not a report

    const std::vector<ListedReport> listed = listPrizeReports(folder);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].path, folder + "/a兑奖.txt");
    EXPECT_EQ(listed[0].caption, "兑奖日期:A     兑奖时间:1");
    EXPECT_EQ(listed[1].caption, "兑奖日期:B     兑奖时间:2");
    // With fewer than two lines there is no date and time to show, so the caption falls back to
    // the file name.
    EXPECT_EQ(listed[2].caption, "c兑奖.txt");
    EXPECT_TRUE(listPrizeReports(folder + "/missing").empty());

    deleteAllPrizeReports(folder);
    EXPECT_TRUE(listPrizeReports(folder).empty());
    // Deleting follows the same naming rule as listing, so a text file with another name stays.
    EXPECT_TRUE(QFile::exists(folder + "/other.txt"));
}

}  // namespace
