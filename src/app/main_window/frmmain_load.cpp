/*
 * Reads the stored history and percentages into the shared state g and derives from it what the
 * main window shows when it loads. Order matters: readDrawsFromFig only returns its count, while
 * loadPrompt and countDigitHitsOrFail go by g.DrawCount, so that has to be set in between.
 * Failures in the counting and percentage steps surface as exceptions for the caller to handle.
 */
#include "app/main_window/frmmain_load.h"

#include <QSqlQuery>

#include "common/numbers.h"
#include "common/state.h"

std::optional<WorkFactors> workFactors(const QSize& workArea, const QSize& window) {
    if (window.width() <= 0 || window.height() <= 0 || workArea.isEmpty()) return std::nullopt;
    return WorkFactors{static_cast<float>(workArea.width()) / static_cast<float>(window.width()),
                       static_cast<float>(workArea.height()) / static_cast<float>(window.height())};
}

int readDrawsFromFig(Database& history) {
    int n = 0;
    try {
        readFigDraws(history, g.DrawDigits, n);
    } catch (const DbError&) {
        // a read that breaks off keeps the draws placed before it
    }
    return n;
}

QString loadPrompt() {
    const int64_t issue = g.DrawCount >= 1 ? g.DrawDigits[g.DrawCount][0] : 0;
    return QStringLiteral("在右边输入") + QString::number(issue + 1) +
           QStringLiteral(" 期历史号码:");
}

void countDigitHitsOrFail() {
    // The counts are rebuilt from zero because the loop only adds; a throw midway leaves them
    // covering just the draws before the bad digit.
    g.DigitHitCount = {};
    for (int n = 1; n <= g.DrawCount; ++n)
        for (int p = 1; p <= 3; ++p) {
            const int32_t digit = g.DrawDigits[n][p];
            if (digit < 0 || digit > 9)
                throw LoadFailure("draw " + std::to_string(n) + " holds a digit outside 0..9");
            ++g.DigitHitCount[p][digit];
        }
}

void readStoredPercents(Database& history) {
    QSqlQuery query = history.exec(
        QStringLiteral("SELECT [Gailv1], [Gailv2], [Gailv3] FROM [Gailv] ORDER BY rowid LIMIT 10"));
    // Rows are gathered in a copy, so a bad value or a missing row throws with g.DigitHitPercent
    // still as it was.
    decltype(g.DigitHitPercent) percents = g.DigitHitPercent;
    int d = 0;
    for (; d <= 9 && query.next(); ++d)
        for (int p = 1; p <= 3; ++p) {
            bool ok = false;
            const double value = query.value(p - 1).toDouble(&ok);
            if (!ok || query.isNull(p - 1))
                throw LoadFailure("Gailv holds a value that is no number");
            percents[p][d] = value;
        }
    if (d < 10) throw LoadFailure("Gailv holds fewer than ten rows");
    g.DigitHitPercent = percents;
}
