#pragma once
// Picks by current omission: every digit whose omission after the latest draw (the last row
// of Ylqs) is at least, or at most, a bound. Only digits not yet picked are added, position
// by position and within a position in rising digit order; nothing is ever unpicked.
#include <QString>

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

// Adds the qualifying digits through CliskselAdd; returns how many were added. With no
// draw in the history nothing qualifies.
int omissionPick(Database& history, MainWindowApi& picks, OmissionTest test, int bound);
