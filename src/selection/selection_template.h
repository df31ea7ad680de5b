#pragma once
// The selection template: an ordered list of pick steps in table Xhmb of the filter
// database (Idx 1..n in table order, the step kind cmd 0..18, its parameter nmb), the table
// of step kinds, and the run that applies every step to the picks in table order.
#include <QString>
#include <vector>

#include "selection/frequency_picks.h"
#include "selection/omission_picks.h"
#include "storage/database.h"

class MainWindowApi;

enum class StepAction {
    FrequencyWalk,   // ranking walk over Gailv at positions first..last
    Omission,        // omission pick with the parameter as bound
    SavedSelection,  // toggles the digits of the saved selection whose idx is the parameter
    Nothing,         // kinds for positions 4 to 7, which the game does not have
};

struct StepKind {
    QString item;      // text of the kind's List1 item
    QString gridText;  // text of the grid's first column
    QString title;     // input box; empty for the kind that uses the picker
    QString defaultAnswer;
    QString prompt;
    StepAction action;
    Frequency order = Frequency::High;
    OmissionTest test = OmissionTest::AtLeast;
    int firstPosition = 0;
    int lastPosition = 0;
};

constexpr int kStepKindCount = 19;
constexpr int kSavedSelectionKind = 4;

// The kinds indexed by cmd.
const std::vector<StepKind>& stepKinds();
// The grid text of a cmd; empty outside 0..18.
QString stepGridText(int cmd);

struct TemplateStep {
    int Idx = 0;
    int cmd = 0;
    int nmb = 0;
};

// Every step in table order.
std::vector<TemplateStep> readTemplate(Database& filnum);
// Appends a step with Idx = the last step's Idx + 1 (1 on an empty table).
void appendStep(Database& filnum, int cmd, int nmb);
// Deletes the step shown in grid row k (the k-th in table order; rows that hold no step
// delete nothing) and renumbers the rest 1..n, in one transaction.
void deleteStepAt(Database& filnum, int gridRow);

// Applies the steps in order to the picks; a step whose database work fails is passed over.
// Either database may be missing: the steps that need it then do nothing.
void runTemplate(const std::vector<TemplateStep>& steps, Database* history, Database* save,
                 MainWindowApi& picks);
