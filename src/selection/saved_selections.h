#pragma once
// Saved selections: the pick state kept under a name as a row of table SAVE (Name, the
// counts bit1..bit3, the digits f10..f39 in pick order, the serial idx) and brought back
// by recall (positions cleared first) or add (each saved digit toggled).
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "storage/database.h"

class MainWindowApi;

// The picker's answer: the idx of the saved selection chosen, 0 when none. Every caller
// sets it to 0 before it shows the picker.
extern int16_t ChosenSaveIdx;

// "<prefix>yy-m-d日h.m.s秒", no leading zeros but the year's, as the save and the rename
// offer it.
QString timestampedName(const QString& prefix, const QDateTime& now);

// The idx of a new row: the largest stored + 1, or past 32767 the smallest free from 1;
// nothing when 1..32767 are all taken.
std::optional<int16_t> nextSaveIdx(Database& save);

// Appends the pick state of g under the name (taken as typed); returns the new row's idx,
// or nothing (and stores nothing) when no idx is free.
std::optional<int16_t> saveSelection(Database& save, const QString& name);

struct SavedSelection {
    QString name;
    std::array<std::vector<int>, 4> digits;  // [position 1..3], in saved pick order
};

// The first row with that idx, or nothing.
std::optional<SavedSelection> loadSelection(Database& save, int idx);

// Recall: clears positions 1, 2, 3, then picks the saved digits in saved order.
void recallSelection(MainWindowApi& picks, const SavedSelection& selection);
// Add: toggles every saved digit, so digits already picked are unpicked.
void addSelection(MainWindowApi& picks, const SavedSelection& selection);

// The picker's commands: every row whose Name equals the text. Names are bound, never
// spliced into the statement.
void deleteSavedByName(Database& save, const QString& name);
void renameSaved(Database& save, const QString& from, const QString& to);
