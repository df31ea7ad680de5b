#pragma once
// PrintNumList, the workbench's print button: the combinations of rsNumList as a numbered bet
// list in "Print.txt" of the user's folder, opened in the desktop's text editor, or shown in
// the print preview frmPrint when no editor can be started.
#include <cstdint>

void PrintNumList(int16_t perLine);

// Gives the workbench windows their print service.
void registerCandidatePrinting();
