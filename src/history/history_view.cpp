/*
 * Turns the draw state in g into display values: a view struct for the window, and grid cell texts
 * computed one at a time.
 */
#include "history/history_view.h"

#include "common/numbers.h"
#include "common/state.h"

QString nextIssuePrompt() {
    // Widened before the + 1, so the sum is done in 64 bits.
    const qint64 next = static_cast<qint64>(g.DrawDigits[g.DrawCount][0]) + 1;
    return QStringLiteral("在右输入") + QString::number(next) + QStringLiteral(" 期历史号码:");
}

HistoryView currentHistoryView() {
    HistoryView view;
    view.prompt = nextIssuePrompt();
    view.historyCommandsEnabled = g.DrawCount >= 1;
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d <= 9; ++d)
            view.percentLabels[p][d] = generalNumber(g.DigitHitPercent[p][d]);
    view.gridRows = g.DrawCount + 1;
    return view;
}

HistoryView clearedHistoryView() {
    HistoryView view;
    view.prompt = QStringLiteral("在右输入历史号码:");
    view.barsBlank = true;
    return view;
}

QString historyGridText(int row, int column) {
    static const char* const kHeaders[] = {"录入期数", "开奖期号", "第1位", "第2位", "第3位"};
    // Row DrawCount is still valid, as row 0 is the header: with 3 draws, row 3 is the last and
    // row 4 gives an empty text.
    if (column < 0 || column > 4 || row < 0 || row > g.DrawCount) return QString();
    if (row == 0) return QString::fromUtf8(kHeaders[column]);
    if (column == 0) return QString::number(row) + QStringLiteral("期");
    // Shifted by the row-number column: column 1 reads index 0, the issue.
    return QString::number(g.DrawDigits[row][column - 1]);
}
