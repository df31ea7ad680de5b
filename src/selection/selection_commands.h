#pragma once
// The digit-selection commands of the main window's menu "选号管理(&T)": each asks what it
// needs through the dialog service, then changes the picks through the main window's pick
// operations. They report nothing but what the commands themselves say.
#include <vector>

#include "selection/frequency_picks.h"
#include "selection/omission_picks.h"

class MainWindowApi;

// Asks for N (default "2"), shows the range dialog and picks the N most or least frequent
// digits not yet picked at each position served. Cancel or an unreadable answer is N = 0.
void frequencyCommand(MainWindowApi& picks, Frequency order, const std::vector<int>& positions);

// Asks for the bound and adds every digit whose current omission meets it. Cancel or an
// unreadable answer is the bound 0.
void omissionCommand(MainWindowApi& picks, OmissionTest test);

// Asks for a name (default with date and time) and stores the picks of g; an empty answer
// or Cancel stores nothing.
void saveSelectionCommand();
// Lets the user choose a saved selection in the picker and brings it back: recall clears
// the three positions first and unloads the picker; add toggles each saved digit.
void recallSelectionCommand(MainWindowApi& picks);
void addSelectionCommand(MainWindowApi& picks);
