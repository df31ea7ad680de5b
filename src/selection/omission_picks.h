#pragma once
// Picks by current omission: every digit whose omission after the latest draw (the last row
// of Ylqs) is at least, or at most, a bound. Only digits not yet picked are added, position
// by position and within a position in rising digit order; nothing is ever unpicked.
#include <QString>
#include <array>
#include <optional>

#include "storage/database.h"

class MainWindowApi;

enum class OmissionTest { AtLeast, AtMost };

// The question for the bound, shared by the menu commands and the template's steps.
struct OmissionQuestion {
    QString title;
    QString prompt;
    QString defaultAnswer;
};
OmissionQuestion omissionQuestion(OmissionTest test);

// [position 1..3][digit]; a field that holds no number is left out.
using OmissionTable = std::array<std::array<std::optional<int>, 10>, 4>;

// The omissions of the last Ylqs row in stored order; nothing while Ylqs has no row.
std::optional<OmissionTable> lastOmissions(Database& history);

// Adds the qualifying digits through CliskselAdd; returns how many were added. With no
// draw in the history nothing qualifies.
int omissionPick(Database& history, MainWindowApi& picks, OmissionTest test, int bound);
