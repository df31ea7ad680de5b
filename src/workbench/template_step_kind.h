#pragma once
// The kinds of filter-template steps (moban's intCmdnb): the operation a step records and
// replays. What each kind keeps, runs and shows is a row of the template's step-kind table.
#include <cstdint>

enum : int16_t {
    StepIntegratedFilter = 0,  // the integrated filter with its whole condition set
    StepInvertLast = 1,
    StepInvertAll = 2,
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
