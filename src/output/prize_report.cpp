/*
 * Writes, lists and deletes the prize-check reports of one folder. writePrizeReport names the file
 * from the report's time and fills it with prizeReportLines. Listing and deletion both find their
 * files through reportFiles, so the suffix in prizeReportFileName and kReportPattern must change
 * together. The first two report lines also serve as the caption in the list, so they must stay
 * the date and the time.
 */
#include "output/prize_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "storage/all_or_nothing.h"
#include "storage/gbk_text.h"
#include "storage/program_folder.h"

namespace {
const QString kReportPattern = QStringLiteral("*兑奖.txt");
constexpr int kBetsPerLine = 4;

QStringList betLines(const std::vector<std::array<int, 3>>& bets) {
    QStringList lines;
    QString pending;
    int inLine = 0;
    for (const auto& bet : bets) {
        pending += QStringLiteral("    %1%2%3     ").arg(bet[0]).arg(bet[1]).arg(bet[2]);
        if (++inLine == kBetsPerLine) {
            lines << pending;
            pending.clear();
            inLine = 0;
        }
    }
    // Adds the remainder: 6 bets make one line of four and one of two. An empty list adds no line.
    if (inLine > 0) lines << pending;
    return lines;
}

QFileInfoList reportFiles(const QString& folder) {
    return QDir(folder).entryInfoList({kReportPattern}, QDir::Files);
}
}  // namespace

QString prizeReportFolder(const QString& user) {
    return programPath(user + QStringLiteral("/duijiang"));
}

QString prizeReportFileName(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    // 2025-03-07 09:05:02 gives "25-3-7日9.5.2秒兑奖.txt". Only the year is padded, so sorting by name
    // would not give the order in time.
    return QStringLiteral("%1-%2-%3日%4.%5.%6秒兑奖.txt")
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// The number of bets is recovered as cost / 2, which relies on the cost being 2 per bet: a cost of
// 30 prints 15 bets. The balance is worked out here and turns negative on a loss.
QStringList prizeReportLines(const PrizeReport& r) {
    const QString yuan = QStringLiteral("圆");
    QStringList lines{
        QStringLiteral("兑奖日期:") + r.when.date().toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("兑奖时间:") + r.when.time().toString(QStringLiteral("H:mm:ss")),
        QStringLiteral("组号方式:超级组合"),
        QStringLiteral("开奖期数:") + QString::number(r.issue),
        QStringLiteral("开奖结果%1 %2 %3").arg(r.draw[0]).arg(r.draw[1]).arg(r.draw[2]),
        QStringLiteral("中出%1注").arg(r.hits),
        QStringLiteral("购买%1注").arg(r.cost / 2),
        QStringLiteral("支出") + QString::number(r.cost) + yuan,
        QStringLiteral("收入") + QString::number(r.income) + yuan,
        QStringLiteral("盈亏") + QString::number(r.income - r.cost) + yuan,
        QStringLiteral("个人购买情况如下:")};
    return lines + betLines(r.bets);
}

bool writePrizeReport(const QString& folder, const PrizeReport& report) {
    // mkpath also succeeds when the folder already exists. Its result is not looked at; the return
    // value comes from the write alone.
    QDir().mkpath(folder);
    return writeGbkLines(QDir(folder).filePath(prizeReportFileName(report.when)),
                         prizeReportLines(report));
}

std::vector<ListedReport> listPrizeReports(const QString& folder) {
    QFileInfoList files = reportFiles(folder);
    // Sorted by modification time, so a report edited later moves towards the end. The name
    // decides between files with equal times.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified()) return a.lastModified() < b.lastModified();
        return a.fileName() < b.fileName();
    });
    std::vector<ListedReport> listed;
    for (const QFileInfo& file : files) {
        // A file that cannot be read counts as having no lines, so it still appears in the list,
        // under its file name.
        const QStringList lines = readGbkLines(file.filePath()).value_or(QStringList());
        // A report too short to name itself is listed by its file name.
        const QString caption =
            lines.size() >= 2 ? lines[0] + QStringLiteral("     ") + lines[1] : file.fileName();
        listed.push_back({file.filePath(), caption});
    }
    return listed;
}

int deleteAllPrizeReports(const QString& folder) {
    int kept = 0;
    // The file list is complete before the first deletion, so removing files does not disturb the
    // loop, and one failure does not stop the rest.
    for (const QFileInfo& file : reportFiles(folder))
        if (!removeFile(file.filePath())) ++kept;
    return kept;
}
