#pragma once
// The filter-template steps of the super filters (kinds 3 to 16 and 18): what a step keeps
// in its moban row, how a stored step goes back into a window (replay and the step browser),
// how replay runs it, and how a button's right click records it.
#include <QVariant>
#include <array>
#include <cstdint>

class Database;
class GAgan;
class QSqlRecord;
struct WorkbenchRoleState;

// The TemplateStepKind values of the super filters.
enum : int16_t {
    StepHistoryOddEven = 3,
    StepHistoryExact = 4,
    StepHistorySame6 = 5,
    StepHistorySame5 = 6,
    StepHistorySame4 = 7,
    StepHistorySame3 = 8,
    StepHistorySame2 = 9,
    StepRestrainNumbers = 10,
    StepGenerateNumbers = 11,
    StepKeepNumbers = 12,
    StepRestrainGroups = 13,
    StepKeepGroups = 14,
    StepHistoryBigSmall = 15,
    StepHistorySameDigits = 16,
    StepTemplateSame = 18,
};

// A step's parameters as its moban row keeps them. Kinds 3 to 9, 15 and 16 use sknum only;
// 10 to 12 xianhou, sknum and sk1..sk7; 13 and 14 also skzu and sk1..sk10; 18 none.
struct SuperFilterStep {
    int16_t kind = 0;              // intCmdnb
    QVariant sknum;                // StepCount as typed
    bool xianhou = false;          // "是" was selected: match in entry order
    int16_t skzu = 0;              // GroupSize
    std::array<int16_t, 11> sk{};  // EnteredDigits, slots 1..10
};

bool isSuperFilterStep(int16_t kind);

// The step of a moban row (columns missing or empty read as 0 and an empty count).
SuperFilterStep superFilterStep(const QSqlRecord& mobanRow);
// The step a right click on a button of this kind records from the window's state.
SuperFilterStep stepFromState(int16_t kind, const WorkbenchRoleState& state, bool ordered);

// Puts a stored step into the window as replay and the step browser do: PendingStepKind,
// StepCount, an empty LikePattern and, for number and group steps, the order option,
// GroupSize and the entered digits (1..7 for number steps, 1..10 for group steps). Banker
// digits are not part of a step: the window keeps its own.
void loadSuperFilterStep(GAgan& window, const SuperFilterStep& step);
// Replay of one step: loads it, then runs the kind's executor, which reports a database
// failure itself. False (nothing done) when the kind is not a super-filter kind.
bool runSuperFilterStep(GAgan& window, const SuperFilterStep& step);

// Replay of a step whose kind has no operation in the window (17, negative, above 18, and 18
// where there is no template match): loaded as a number step (StepCount, the order option,
// digits 1..7) and run as the number filter of index kind - 10, which selects no filter, so
// it only takes the undo point and refreshes the grid.
void runStepWithoutOperation(GAgan& window, const SuperFilterStep& step);

// Writes the step's parameter columns into the last row of moban, the row the template
// menu's item has just appended. Throws DbError.
void writeStepParameters(Database& db, const SuperFilterStep& step);

// A right click's recording: PendingStepKind := kind, the pop-up menu mnuAdm; when its item
// appended a step row, the step's parameters from the window's state go into that row.
// True when a step was recorded. A failure is reported to the user.
bool recordSuperFilterStep(GAgan& window, int16_t kind);
