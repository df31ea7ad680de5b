/*
 * Turns bets into the text lines of the print file. printFileLines puts the lines together:
 * header, then betLines, then closing. betLines numbers the bets from 1 and pads each number to
 * the width of the total, so the columns line up.
 */
#include "output/print_list.h"

#include "storage/program_folder.h"

int betNumberWidth(qint64 total) { return int(QString::number(total).size()); }

QString betItem(qint64 number, int width, const Bet& bet) {
    return QStringLiteral("<%1>%2 %3 %4   ")
        .arg(number, width, 10, QLatin1Char('0'))
        .arg(bet[0])
        .arg(bet[1])
        .arg(bet[2]);
}

QStringList betLines(const std::vector<Bet>& bets, int perLine) {
    if (perLine < 1) perLine = kDefaultPrintPerLine;
    const qint64 total = qint64(bets.size());
    const int width = betNumberWidth(total);
    QStringList lines;
    QString pending;
    qint64 count = 0;
    for (const Bet& bet : bets) {
        ++count;
        pending += betItem(count, width, bet);
        // The second test flushes a short last line: 7 bets at 6 per line give lines of 6 and 1.
        // With no bets the loop body does not run and no line comes out.
        if (count % perLine == 0 || count == total) {
            lines << pending;
            pending.clear();
        }
    }
    return lines;
}

QString printHeader(int32_t latestIssue) {
    // Widened before the addition so that the largest 32-bit issue cannot overflow.
    return QStringLiteral("购买期数:") + QString::number(qint64(latestIssue) + 1);
}

QString printClosing(const QDateTime& now) {
    return QStringLiteral("打印时间:") + now.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

QStringList printFileLines(const std::vector<Bet>& bets, int perLine, int32_t latestIssue,
                           const QDateTime& now) {
    return QStringList{printHeader(latestIssue)} + betLines(bets, perLine) +
           QStringList{printClosing(now)};
}

QString printFilePath(const QString& user) {
    return programPath(user + QStringLiteral("/Print.txt"));
}
