#pragma once
// The input dialogues of the super-filter buttons, asked through the dialog service. Each
// writes the window's super-filter state as it goes (StepCount takes every count answer as
// typed, an empty or refused one too) and returns whether the button goes on to run or
// record. A refused answer gets its message and the same box again. An empty count ends the
// dialogue; so does Cancel on any box, also where an empty OK is refused.
#include <cstdint>

struct WorkbenchRoleState;

// Option25: how many numbers (1 to 3), then the numbers. Clears LikePattern and every
// EnteredDigits slot before the numbers are asked.
bool askNumberFilter(WorkbenchRoleState& state);

// Option3 (restrain) and Option4 (keep): the total (1 to 10), the group size (1 to the
// total), the numbers, the banker count (0 to 9) and the banker digits (0 to 9). The banker
// count and digits change together, only when the dialogue has taken every banker digit, so
// the window never holds a count without its digits.
bool askGroupFilter(WorkbenchRoleState& state, bool keep);

// The history filters: the number of latest draws, default DrawCount; 0 means all and only a
// negative number is refused. offerCancel: the refusal messages also offer Cancel, which ends
// the dialogue (Option6, Option7).
bool askHistoryCount(WorkbenchRoleState& state, bool offerCancel);
