#pragma once
// The main window's load step as plain logic on g: the work-area factors, the draws read
// from fig, the prompt, the hit counts and the stored percentages.
#include <QSize>
#include <QString>
#include <optional>
#include <stdexcept>

#include "storage/database.h"

// A failure of the steps after the history is read: the load step cleans up and stops.
class LoadFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WorkFactors {
    float x = 1;
    float y = 1;
};
// Work area over window size; nothing when either size is empty.
std::optional<WorkFactors> workFactors(const QSize& workArea, const QSize& window);

// Puts the draws of fig, in Idx order, into g.DrawDigits (at most 4096) and returns how many
// it placed. Fields that cannot be read leave their element as it was; a query that fails
// reads as an empty history, one that breaks off keeps the draws placed before it.
int readDrawsFromFig(Database& history);

// The load step's prompt: "在右边输入" + the issue after the last draw + " 期历史号码:"
// (issue 1 for no draws).
QString loadPrompt();

// g.DigitHitCount from draws 1..g.DrawCount. Throws LoadFailure at a digit outside 0..9.
void countDigitHitsOrFail();

// g.DigitHitPercent from the first ten rows of Gailv in table order. Throws LoadFailure
// when the table has fewer than ten rows or a percentage is not a number (DbError when the
// table cannot be read).
void readStoredPercents(Database& history);
