#pragma once
// The printed bet list of the combinations still in: a header with the next issue, the bets
// numbered in list order and laid out perLine to a line, and the printing time. The same
// lines make the print file "Print.txt" of the user's folder (GBK, CR LF).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

using Bet = std::array<int, 3>;

// Numbers per line the printer uses when the setting gives less than 1.
constexpr int kDefaultPrintPerLine = 6;

// Decimal digits of the largest sequence number (1 for 0..9 bets).
int betNumberWidth(qint64 total);
// "<005>3 8 4   ": the number zero-padded to width, the digits, three blanks.
QString betItem(qint64 number, int width, const Bet& bet);
// The bet lines: perLine items per line, the last line holding the rest; a perLine below 1
// counts as kDefaultPrintPerLine.
QStringList betLines(const std::vector<Bet>& bets, int perLine);

// "购买期数:" and the latest draw's issue plus one (1 with no draw).
QString printHeader(int32_t latestIssue);
// "打印时间:" with the date and the time.
QString printClosing(const QDateTime& now);
// Header, bet lines, closing: the lines of "Print.txt".
QStringList printFileLines(const std::vector<Bet>& bets, int perLine, int32_t latestIssue,
                           const QDateTime& now);

// "<program folder>/<user>/Print.txt".
QString printFilePath(const QString& user);
