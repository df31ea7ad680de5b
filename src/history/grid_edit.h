#pragma once
// Correcting a stored draw in the history grid. A digit edit moves the hit counts and
// re-derives the edited draw and every later one (fig, Ylqs, CurrentOmission), an issue
// edit renumbers the edited draw and every later one; both rewrite Gailv and the user's
// history text. Grid row r is draw Idx = r; columns: 0 label, 1 issue, 2..4 digits.
#include <QString>
#include <cstdint>
#include <optional>

#include "history/draw_record.h"
#include "storage/database.h"

constexpr int kLabelColumn = 0;
constexpr int kIssueColumn = 1;
constexpr int kFirstDigitColumn = 2;
constexpr int kLastDigitColumn = 4;
// The largest issue number a history line can carry (seven digits).
constexpr int32_t kMaxIssue = 9999999;

// The typed text as a whole number: blanks around it ignored, a fraction rounded half to
// even ("3.5" -> 4, "2.5" -> 2); nothing for a text that is not a number (the empty text
// included). A number beyond the 32-bit range is held at the nearest bound, so it fails
// the range check rather than being stored as 0.
std::optional<int32_t> enteredValue(const QString& text);

// Whether n may be committed in a column of grid row `row`: a digit (and the label column)
// 0..9; an issue at least 1 whose renumbered last draw stays within seven digits.
bool editValueInRange(int column, int row, int32_t n, int drawCount);

// The value a commit of the typed text stores in a column of grid row `row`, or nothing
// when the entry is refused with editRangeText(): out of range, or no number in a digit or
// issue column (an emptied digit cell must not turn into the digit 0). The label column
// holds no data, so its text ("4期") is committed as 0.
std::optional<int32_t> gridEntryValue(int column, int row, const QString& text, int drawCount);

// The message and title shown for a value out of range.
QString editRangeText();
QString editRangeTitle();

// The omission state before draw `row`: the Ylqs row of the draw before; before draw 1,
// Ylqs row 1 less one for the digits that did not come, the same for the one that did.
// Nothing when those rows are missing.
std::optional<OmissionState> omissionBefore(Database& history, int row);

struct EditResult {
    bool stored = false;  // false: nothing changed, see error
    QString error;        // empty when stored, or when the value was out of range
};

// Commits value n (already range-checked) for grid row `row`, column `column`. Digits
// and issues are written in one transaction of the history database together with the
// re-derived rows and Gailv; memory (DrawDigits, Params, CurrentOmission, DigitHitCount,
// DigitHitPercent) follows only a committed change. The user's history text is written
// beside the old one before the commit and put in its place after it (HistoryTextChange). The
// filter database's copy then follows the history (a refusal is told; filnum may be null). The
// label column writes no data.
EditResult commitGridEdit(Database& history, Database* filnum, int row, int column, int32_t n);
