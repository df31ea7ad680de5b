#pragma once
// Manual entry of the newest draw through the main window's three one-digit boxes
// MaskEdBox1(1..3): the focus moves on from box to box and a digit in box 3 stores the
// draw with the next issue number, exactly as a read stores its draws.
#include <QString>
#include <array>
#include <optional>

#include "history/history_view.h"
#include "storage/database.h"

// Texts of boxes 1..3 (index 0..2). A box counts as empty unless its text, trimmed, is
// one ASCII digit: "_", "+", "-" and "" are empty.
using EntryBoxes = std::array<QString, 3>;

struct EntryResult {
    enum class Action {
        Ignored,  // the changed box is empty: nothing happens
        Focus,    // move the focus to focusBox, nothing stored
        Stored,   // the draw is stored: empty the boxes, focus box 1, show view
        Refused,  // the history is full (told to the user); nothing changed
        Failed,   // the draw could not be stored (told to the user); nothing changed
    };
    Action action = Action::Ignored;
    int focusBox = 0;  // 1..3 for Focus and Stored
    std::optional<HistoryView> view;
};

// The change handler's logic for box 1..3. Sets HistoryGridBuilt to false unless the
// change is ignored. A digit in box 3 with box 1 or 2 empty sends the focus to the first
// empty box. Storing writes fig, Ylqs, the filter copy, Gailv, the settings section
// "FDL<user>" / n / keys 1..3 and the user's history text.
EntryResult entryBoxChanged(int box, const EntryBoxes& boxes, Database& history, Database* filnum);

// mnuLsApp: the box that receives the focus.
constexpr int kFirstEntryBox = 1;
