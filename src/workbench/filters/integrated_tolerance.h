#pragma once
// The tolerance boxes of the integrated filter kept in step with the ticks: the count box
// TxtRc(0) follows the percent box TxtRc(1) of the ticked conditions, and leaving either box
// derives the other. Each returns the new text of the derived box, or nothing when that box
// keeps its text.
#include <QString>
#include <optional>

// After a tick changed: round(ticked x percent / 100), halves up; the percent read leniently.
// A result of 0 or less leaves the count box alone.
std::optional<QString> toleranceCountForTicks(int ticked, const QString& percentText);

// Leaving the percent box: floor(percent / 100 x ticked), 0 included. Nothing when the percent
// is not a number.
std::optional<QString> toleranceCountFromPercent(const QString& percentText, int ticked);

// Leaving the count box: floor(count / ticked x 100). Nothing when the count is not a number
// or no condition is ticked.
std::optional<QString> tolerancePercentFromCount(const QString& countText, int ticked);
