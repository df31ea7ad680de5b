#pragma once
// What the main window shows of the history after a change: the prompt for the next
// issue, the enabling of the history commands, the percentage labels, the bars and the
// grid's row count. Computed from g so the window only displays it.
#include <QString>
#include <array>

#include "storage/database.h"

// [position 1..3][digit 0..9]; position 0 unused.
using PercentLabels = std::array<std::array<QString, 10>, 4>;

struct HistoryView {
    QString prompt;                       // Label12(1)
    bool historyCommandsEnabled = false;  // CmdDellst, mnuDelast, CmdHtyals, mnuSy
    PercentLabels percentLabels;          // Label1..Label3
    bool barsBlank = false;  // true: every bar cleared; false: all drawn blue from DigitHitPercent
    int gridRows = 1;        // MSFlexGrid1: header row plus one row per draw
};

// "在右输入" + (issue of the latest draw + 1) + " 期历史号码:"; issue 1 for an empty history.
QString nextIssuePrompt();

// The view of the history as it stands in g after draws were added or removed.
HistoryView currentHistoryView();
// The view after clearing: the prompt without issue, empty labels, blank bars.
HistoryView clearedHistoryView();

// Text of a grid cell: column 0 "n期", column 1 the issue, columns 2..4 the digits, all
// plain decimal from g.DrawDigits; row 0 is the header.
QString historyGridText(int row, int column);
