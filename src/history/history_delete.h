#pragma once
// Shrinking the history: deleting the last draw and clearing every draw.
#include <optional>

#include "history/draw_record.h"
#include "history/history_view.h"
#include "storage/database.h"

// The omission state of an empty history: 1 for every digit at every position.
OmissionState emptyHistoryOmission();

// The omission state of the last Ylqs row, a count that cannot be read as 0, or nothing
// when Ylqs is empty.
std::optional<OmissionState> lastOmissionRow(Database& history);

// CmdDellst / mnuDelast: removes the last fig and Ylqs rows and rewrites Gailv in one
// transaction, then puts the user's history text in line (HistoryTextChange), bringing DrawCount,
// CurrentOmission, the hit counts and percentages in line with the tables. On failure nothing
// changes (the text included),
// the user is told and the result is empty; also empty when there is no draw to delete.
// The filter database's copy then follows the history (filnum may be null).
std::optional<HistoryView> deleteLastDraw(Database& history, Database* filnum);

// meuCln: after the confirmation "清空确认" empties fig and Ylqs, zeroes Gailv1..Gailv3,
// and resets the history in memory (omission 1 everywhere). Failing statements are passed
// over. The user's history text is kept; the filter database's copy is emptied with the
// history (filnum may be null). Empty result when the user cancels.
std::optional<HistoryView> clearHistory(Database& history, Database* filnum);
