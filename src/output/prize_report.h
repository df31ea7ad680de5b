#pragma once
// The prize-check reports "<date time>兑奖.txt" in the user's folder "duijiang" (GBK, CR LF):
// the draw, the number of exact hits, cost, income and balance, and the bets four to a line.
// The profit-and-loss viewer lists and deletes them.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

struct PrizeReport {
    QDateTime when;
    int32_t issue = 0;          // the latest draw's issue
    std::array<int, 3> draw{};  // its digits
    qint64 hits = 0;            // exact hits among the bets
    qint64 cost = 0;            // 2 per bet
    qint64 income = 0;
    std::vector<std::array<int, 3>> bets;
};

// "<program folder>/<user>/duijiang".
QString prizeReportFolder(const QString& user);
// "yy-M-d日H.m.s秒兑奖.txt": no "/" or ":" in a file name.
QString prizeReportFileName(const QDateTime& when);
QStringList prizeReportLines(const PrizeReport& report);
// Creates the folder when missing and writes the report (replacing one of the same second);
// false when it could not be written.
bool writePrizeReport(const QString& folder, const PrizeReport& report);

struct ListedReport {
    QString path;
    QString caption;  // its first two lines, five blanks between them
};
// The reports of the folder, oldest first (by the time they were written, then by name).
std::vector<ListedReport> listPrizeReports(const QString& folder);
// Deletes every report of the folder; other files stay. The number of reports that could not
// be deleted.
int deleteAllPrizeReports(const QString& folder);
